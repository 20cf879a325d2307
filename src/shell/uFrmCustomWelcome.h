#pragma once
// The welcome page made of content: one topic of a study module shown in a study pane
// of its own inside this window, laid over the main window, with a box that decides
// whether the page comes again at the next start. The main window creates the window
// once, makes a study pane in its dock area `mdck` for each showing, calls Prepare,
// shows it modally and closes the pane afterwards. Its settings come from the welcome
// settings source (section "welcome"); on hiding it writes "hide" there.
#include <QDialog>
#include "TModule.h"

class QCheckBox;
class QLabel;
class TDockablePanel;
class TMultiDock;
class TfmBookView;

class TfrmCustomWelcome : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustomWelcome(QWidget* owner);
    ~TfrmCustomWelcome() override;

    TMultiDock* mdck = nullptr;
    QCheckBox* chkShowOnStartup = nullptr;
    QLabel* lblClose = nullptr;  // "Close and continue"

    // Makes the pane (docked in mdck, its panel given) a plain page of the topic, takes
    // the title, margins and box state from the settings. The window's bounds must be the
    // main window's when this is called; the margins are taken inside them.
    void Prepare(TfmBookView* pane, TDockablePanel* panel, const TModulePtr& module, int32_t topicId);
    // The bounds inside the main window's: the margins, each cut to a quarter of the size
    // when the window is less than three margins wide (or high).
    static QRect InnerBounds(const QRect& bounds, int xMargin, int yMargin);

protected:
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
