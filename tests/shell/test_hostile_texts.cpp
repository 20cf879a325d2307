// Texts of a module that hold markup naming a local file (an image tag in its title,
// abbreviation, description, author or topic subjects) are shown as written in every
// place the running program shows them: the start-up window, labels, captions, tabs,
// the topic tree, the status bar and every tip. The file is a named pipe, so an open
// shows (and without the watcher would hang the program).
#include <sqlite3.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QToolTip>
#include "FifoWatch.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TfmBookView.h"
#include "TfrmStartup.h"

namespace {

class HostileTexts : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        ASSERT_TRUE(pipe.Made());
        tag = "<img src=\"" + pipe.Path() + "\">";
        const QString path = program + "Modules/hostile.dct.zvm";
        ASSERT_TRUE(QFile::copy(ZvTest::SamplesDir() + "/naves.dct.zvm", path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray t = tag.toUtf8();
        const QByteArray sql = "update config set value = '" + t + "' || value where name in "
                               "('title', 'abbrev', 'description', 'author');"
                               "update config set value = 'Hostile' where name = 'id';"
                               "update topics set subject = '" + t + "' || subject where id in "
                               "(select id from topics order by id limit 50);";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Asks every widget for its tip and its size, as hovering and laying out would.
    static void ShowEveryTipAndMeasureEveryLabel(QWidget* top)
    {
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (QWidget* w : widgets) {
            if (auto* label = qobject_cast<QLabel*>(w))
                (void)label->sizeHint();
            if (!w->toolTip().isEmpty())
                Hover(w, w->rect().center());
            if (auto* menu = qobject_cast<QMenu*>(w))
                for (QAction* a : menu->actions())
                    if (!a->toolTip().isEmpty())
                        Hover(menu, menu->actionGeometry(a).center());
            auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
            if (view && view->viewport() == w && view->model())
                for (int row = 0; row < std::min(view->model()->rowCount(), 60); ++row) {
                    const QRect r = view->visualRect(view->model()->index(row, 0));
                    if (r.isValid())
                        Hover(w, r.center());
                }
        }
        QToolTip::hideText();
    }
    static void Hover(QWidget* w, const QPoint& at)
    {
        QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &help);
        QToolTip::hideText();
    }

    ZvTest::TFifoWatch pipe;
    QString tag;
};

TEST_F(HostileTexts, NoPlaceThatShowsAModulesTextsOpensTheFileTheyName)
{
    TMainReaderForm* main = StartShown();
    const TModulePtr hostile = ModuleManager()->FindById("Hostile");
    ASSERT_TRUE(hostile);
    ASSERT_TRUE(hostile->Title.startsWith(tag));
    TfmBookView* study = main->GetStudyPanes().value(0);
    ASSERT_NE(study, nullptr);
    study->ShowTopic(hostile->GetFirstTopicId(), hostile);
    QCoreApplication::processEvents();
    ASSERT_EQ(study->Module, hostile);

    // The start-up window shows module titles while the library loads.
    run->StartupForm()->SetStatusText(hostile->Title);
    ShowEveryTipAndMeasureEveryLabel(run->StartupForm());
    ShowEveryTipAndMeasureEveryLabel(main);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main)
            ShowEveryTipAndMeasureEveryLabel(w);
    EXPECT_EQ(pipe.Opens(), 0);
}

// The test above would pass if it never reached the pipe: a tip shown without the
// program's own guard does open it.
TEST_F(HostileTexts, TheWatchSeesATipThatOpensTheFile)
{
    QLabel bare;
    bare.setText(tag + "x");
    (void)bare.sizeHint();
    QCoreApplication::processEvents();
    EXPECT_GT(pipe.Opens(), 0);
}

}  // namespace
