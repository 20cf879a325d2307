#pragma once
// The Daily Readings window: for every installed reading plan what is to be read today
// (the session dated today of a plan bound to the calendar, the next unfinished session of
// a plan without one), each plan name a link to the plan and each passage a link that
// starts the reading; and the start-up options that decide whether it opens by itself.
// A top-level window with its own task-bar entry, kept for the whole run; its settings
// live in the section DailyReading. "Today" is the reading plans' clock.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include "TReadingPlan.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class RvReader;
class TLinkLabel;
class TModule;
class TVolume;

// The links the window writes and reads back. Plan ids and Bible names come from module
// files and may hold any character, so they are percent-encoded; a link is routed by its
// parsed kind.
namespace DailyReadingLinks {
enum class TKind { None, Bible, Module, Command };
struct TLink {
    TKind Kind = TKind::None;
    QString Name;                       // module id or Bible name, decoded ("*": any Bible)
    QList<std::pair<QByteArray, QString>> Query;  // keys with decoded values, in order
    QString Value(const char* key) const;
};
QByteArray PlanLink(const QString& planId, int topicId, int32_t sid);
QByteArray PassageLink(const QString& bible, const QString& passage, int32_t sid, const QString& planId);
TLink Parse(const QByteArray& link);
}

class TfrmDailyReading : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDailyReading(QWidget* mainWindow = nullptr);
    ~TfrmDailyReading() override;

    static constexpr const char* Section = "DailyReading";
    // Whether the window is due at start-up (startup.mode and the plans' state).
    static bool ShouldShowDailyReading();

    // Refills the view from the plans of the module manager.
    void RenderReadings();
    // Follows a link of the view as a click does.
    void readerJump(const QByteArray& link);
    // Shows the startup options; true when they were changed with OK.
    bool ShowOptions();

    // Open the verses fvi..tvi as part of the session, in the Bible (null: any).
    std::function<void(QObject* sender, int fvi, int tvi, TVolume* volume, const TReadingPlanSession& rps)>
        OnBookVerseClick;
    // Open a topic of a module at an anchor.
    std::function<void(QObject* sender, TModule* module, int id, const QString& anchor)> OnBookTopicClick;
    // How often an open window looks whether the day has changed.
    static int DayCheckIntervalMs;

    QDate RenderedDay() const { return m_renderedDay; }

    QWidget* pnlTop = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblSubtitle = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* imgTop = nullptr;
    RvReader* reader = nullptr;
    TLinkLabel* lblNewPlan = nullptr;
    QWidget* pnlBottom = nullptr;
    QCheckBox* chkShowUnreadOnly = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void SetupStyles();
    void AskForNewPlan();
    void CheckDayChange();
    void ApplyOnTop();
    void UpdateDateLabel();

    QPointer<QWidget> m_mainWindow;
    QTimer* m_dayTimer = nullptr;
    QDate m_renderedDay;
};

class TfrmDROptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDROptions(QWidget* parent = nullptr);
    void LoadSettings(const QString& section);
    void accept() override;

    QRadioButton* optOnce = nullptr;
    QRadioButton* optScheduled = nullptr;
    QRadioButton* optAlways = nullptr;
    QRadioButton* optNever = nullptr;
    QCheckBox* chkNoCal = nullptr;
    QCheckBox* chkOntop = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void RadioClick();
    QString m_section;
};
