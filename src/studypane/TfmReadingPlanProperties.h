#pragma once
// The progress frame of a reading plan: a pie of done and open sessions, a table of the
// plan's figures, and the commands to catch up with the schedule or restart the plan. The
// study pane embeds it in the plan's statistics topic; it is made without owner there.
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class RvReader;
class TReadingPlan;

// Two slices, done (green) and remaining (red), drawn with QPainter, and beneath them a
// legend naming each slice with its count ("Completed (3)"). A slice of 0 is not drawn;
// its legend line stays.
class TPieChart : public QWidget {
    Q_OBJECT
public:
    explicit TPieChart(QWidget* parent = nullptr);
    void SetValues(int done, int remaining);
    int Done() const { return m_done; }
    int Remaining() const { return m_remaining; }
    // The legend's lines, in the order drawn (done first).
    QStringList Labels() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_done = 0;
    int m_remaining = 0;
};

// The figures of a plan's progress over all its sessions.
struct TPlanProgress {
    int Sessions = 0, Done = 0;
    int Verses = 0, DoneVerses = 0;
    int Chapters = 0, DoneChapters = 0;
    QDate First, Last;  // earliest and latest session date; invalid when none is dated
    double DonePercent() const { return Sessions ? Done * 100.0 / Sessions : 0; }
};
TPlanProgress ComputePlanProgress(TReadingPlan& plan);
// The progress table as HTML (UTF-8).
QByteArray PlanProgressHtml(TReadingPlan& plan, const TPlanProgress& progress);

class TfmReadingPlanProperties : public QWidget {
    Q_OBJECT
public:
    explicit TfmReadingPlanProperties(QWidget* owner = nullptr);
    ~TfmReadingPlanProperties() override;

    // Remembers the plan (not owned) and shows its progress.
    void LoadPlan(TReadingPlan* plan);
    void ShowProgress();

    TPieChart* Chart() const { return chartRPProgress; }
    RvReader* Reader() const { return reader; }
    QPushButton* CatchUpButton() const { return cmdCatchUp; }
    QPushButton* RestartButton() const { return cmdRestart; }

private:
    void cmdCatchUpClick();
    void cmdRestartClick();
    bool AskUpdate();

    TReadingPlan* m_plan = nullptr;
    QLabel* lblProgress = nullptr;
    TPieChart* chartRPProgress = nullptr;
    RvReader* reader = nullptr;
    QLabel* lblFallBehind = nullptr;
    QLabel* lblFallBehindTip1 = nullptr;
    QLabel* lblFallBehindTip2 = nullptr;
    QPushButton* cmdCatchUp = nullptr;
    QLabel* lblRestart = nullptr;
    QLabel* lblRestartTip = nullptr;
    QPushButton* cmdRestart = nullptr;
};
