#pragma once
// The layout chooser that greets a new installation (and opens from Help > "Welcome
// Screen/Quick startup guide..."): three ready-made pane arrangements, each with a small
// picture and a description. Pointing at a tab chooses it; Preview applies the
// arrangement for a look, Go applies it for good, and closing after a preview brings the
// arrangement back that was there when the window opened. In first-run mode the window
// explains itself: a hint at the first preview of the run, a note after Go, and a
// question before it is closed without a choice. Created, shown modally and freed by its
// caller. The borderless window draws itself and moves when dragged by its background.
#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QMap>
#include <QPointer>

class QTimer;
class RvReader;
class TMainReaderForm;

// A label with a picture above its caption (the welcome window's tabs and buttons). It
// reports the pointer entering and leaving and a release of the left button over it.
class TWelcomePictureLabel : public QLabel {
    Q_OBJECT
public:
    TWelcomePictureLabel(const QString& name, const QPixmap& picture, QWidget* parent);
    void SetPicture(const QPixmap& picture);

Q_SIGNALS:
    void entered();
    void left();
    void released();

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_picture;
};

// The close button: only its picture, plain, hot or pressed.
class TWelcomeCloseButton : public QWidget {
    Q_OBJECT
public:
    explicit TWelcomeCloseButton(QWidget* parent);
    // 0 plain, 1 hot, 2 pressed.
    int PictureIndex() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_hot = false;
    bool m_pressed = false;
};

class TfrmWelcome : public QDialog {
    Q_OBJECT
public:
    // The profiles: ids of layouts in the store of predefined layouts.
    enum TProfile { ProfileBeginner = 1, ProfileBasic = 3, ProfileDefault = 4 };
    static constexpr int ClientWidth = 805;
    static constexpr int ClientHeight = 614;

    explicit TfrmWelcome(TMainReaderForm* main);
    ~TfrmWelcome() override;

    // Set by the main window before it shows the window after a new installation.
    void SetFirstRunMode(bool on) { m_firstRun = on; }
    bool FirstRunMode() const { return m_firstRun; }
    int SelectedProfile() const { return m_profile; }
    bool Previewed() const { return m_previewed; }
    QString SavedLayoutText() const { return m_savedLayout; }
    // The tab label of a profile (null for other ids).
    TWelcomePictureLabel* TabOf(int profile) const;
    // A description as shown: the HTML of its language section filled with the tab's
    // caption (HTML-escaped; a section that does not fit the caption is shown as it
    // stands) and its picture names turned into inline pictures of Images().
    static QByteArray DescriptionHtml(const QString& source, const QString& caption);
    // The pictures a description may name, by name.
    static const QMap<QString, QPixmap>& Images();
    // The preview hint was shown in this run (it is shown once per process).
    static bool PreviewHintShown;

    QLabel* lblTitle = nullptr;
    QLabel* lblTitle2 = nullptr;
    TWelcomePictureLabel* lblTabBeginner = nullptr;
    TWelcomePictureLabel* lblTabBasic = nullptr;
    TWelcomePictureLabel* lblTabDefault = nullptr;
    QLabel* imgTab = nullptr;
    QLabel* imgSSBeginner = nullptr;
    QLabel* imgSSBasic = nullptr;
    QLabel* imgSSDefault = nullptr;
    RvReader* rvD = nullptr;
    TWelcomePictureLabel* lblPreview = nullptr;
    TWelcomePictureLabel* lblGo = nullptr;
    QLabel* imgBHL = nullptr;
    QLabel* lblCancel = nullptr;
    TWelcomeCloseButton* cmdClose = nullptr;
    QTimer* timerButtons = nullptr;

    // The commands as the user gives them.
    void Preview();
    void Go();
    // Close, as the close button, the Cancel link and Esc do; false when the user chose
    // to stay.
    bool CloseWindow();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void TabEntered(TWelcomePictureLabel* tab);
    void ShowDescription(TWelcomePictureLabel* tab);
    void ButtonEntered(TWelcomePictureLabel* button);
    void ButtonsTimer();
    void PlaceOverMainWindow();
    bool MovesTheWindow(const QPoint& pos) const;

    TMainReaderForm* m_main;
    int m_profile = ProfileBeginner;
    bool m_previewed = false;
    QString m_savedLayout;
    bool m_firstRun = false;
    bool m_closing = false;  // a close already decided (Go, or an answered close)
    bool m_escapePressed = false;  // an Esc press reached this window; its release closes
    bool m_pressed = false;  // the left button went down where it moves the window
    QPoint m_pressAt;
    bool m_moving = false;
    QPoint m_moveOffset;
};

// The window's own pictures (uFrmWelcomePaint.cpp).
QPixmap WelcomeScreenshot(int profile);
QPixmap WelcomeTabPicture(int profile);
QPixmap WelcomeTabHighlight(const QSize& size);
QPixmap WelcomeButtonPicture(bool go);
QPixmap WelcomeButtonHighlight(const QSize& size);
