// Every built-in skin, chosen from the Skin menu while the program runs, leaves every text
// of the window readable: pane captions, module tabs, verse numbers and the Bible text,
// the study pane's topic list and the tool buttons, each at a contrast of 4.5:1 or more
// against what lies behind it, as the window is drawn.
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include "DockCaptionBar.h"
#include "RvBibleUtilOptions.h"
#include "RvDocument.h"
#include "RvReader.h"
#include "ShellFixture.h"
#include "TBookModuleTabs.h"
#include "TTbxDockablePanelEx.h"
#include "TTopicTreeView.h"
#include "TVolumeTabBar.h"
#include "TfmBibleView.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "zvPaneFamilies.h"
#include "zvSkins.h"

namespace {

// The contrast a reader sees in a part of the drawn window: the commonest colour there is
// the background, the colour farthest from it that a few pixels share is the ink.
double InkContrast(const QImage& window, const QRect& area)
{
    const QRect r = area.intersected(window.rect());
    if (r.isEmpty())
        return 0;
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[window.pixel(x, y) | 0xFF000000u];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() >= 3)
            best = std::max(best, Skins::ContrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

// The first tab of a tab row that shows a caption.
QToolButton* FirstTab(TVolumeTabBar* bar)
{
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        if (button != bar->Chevron() && button->isVisible() && !button->text().isEmpty())
            return button;
    return nullptr;
}

// Where the reader shows the first text of the style, in its viewport; empty when none.
QRect ItemOfStyle(RvReader* reader, int style)
{
    QRect found;
    RvForEachItem(reader->Document().Main(), false, [&](RvPart& part, int i) {
        const RvItem& item = part.Items[size_t(i)];
        if (item.styleNo != style || item.text.trimmed().isEmpty())
            return true;
        const QRect doc = reader->ItemRect(&part, i);
        const QRect shown(reader->DocToClient(doc.topLeft()), doc.size());
        if (!reader->viewport()->rect().contains(shown))
            return true;  // scrolled out of view
        found = shown;
        return false;
    });
    return found;
}

class SkinContrast : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        // A commentary for the study pane's topic list (a copy: the program writes into it).
        QFile::copy(ZvTest::SamplesDir() + "/mhcc.cmt.zvm", program + "Modules/mhcc.cmt.zvm");
    }
    void TearDown() override
    {
        TSkinManager::Instance().Reset();
        PortableProgram::TearDown();
    }
    // Chooses the skin from the Skin menu as the user does.
    void ChooseSkin(TMainReaderForm* main, const QString& name)
    {
        Q_EMIT main->cmdSkin->aboutToShow();
        for (QAction* item : main->cmdSkin->actions())
            if (item->data().isValid() && item->data().toInt() == TSkinManager::Instance().IndexOf(name)) {
                Q_EMIT main->cmdSkin->triggered(item);
                break;
            }
        Q_EMIT main->cmdSkin->aboutToHide();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The rectangle of a widget in the window's picture.
    static QRect In(TMainReaderForm* main, const QWidget* w, QRect r = {})
    {
        if (r.isNull())
            r = w->rect();
        return QRect(w->mapTo(main, r.topLeft()), r.size());
    }
};

TEST_F(SkinContrast, EveryTextOfTheWindowIsReadableInEveryBuiltInSkin)
{
    TMainReaderForm* main = StartShown();
    main->actNewBookView->trigger();
    QCoreApplication::processEvents();
    TfmBibleView* bible = main->GetActiveBiblePane();
    ASSERT_NE(bible, nullptr);
    const QList<TfmBookView*> studies = main->Panes().PanesOf<TfmBookView>(StudyPaneFamily());
    ASSERT_FALSE(studies.isEmpty());
    TfmBookView* study = studies.first();
    for (const TSkin& skin : Skins::BuiltInSkins()) {
        SCOPED_TRACE(skin.Name.toStdString());
        ChooseSkin(main, skin.Name);
        ASSERT_EQ(TSkinManager::Instance().CurrentSkin(), skin.Name);
        const QImage window = main->grab().toImage();
        std::vector<std::pair<std::string, QRect>> texts;
        for (QWidget* pane : {static_cast<QWidget*>(bible), static_cast<QWidget*>(study)})
            if (TTbxDockablePanelEx* panel = main->PanelOf(pane))
                texts.emplace_back("caption of " + pane->objectName().toStdString(),
                                   In(main, panel->CaptionBar()->Label()));
        if (QToolButton* tab = FirstTab(bible->tabsVolumes))
            texts.emplace_back("Bible tab", In(main, tab));
        if (QToolButton* tab = study->Tabs ? FirstTab(study->Tabs->Bar()) : nullptr)
            texts.emplace_back("module tab", In(main, tab));
        // The reader's texts: the colours its styles draw in against its background.
        const QColor page = bible->reader->viewport()->palette().color(QPalette::Base);
        const RvStyleSheet& sheet = bible->reader->Style();
        for (const auto& [what, style] : {std::pair<const char*, int>{"verse numbers", RvBibleUtil::Style::tsVerseNumber},
                                          std::pair<const char*, int>{"Bible text", RvBibleUtil::Style::tsBibleText}}) {
            ASSERT_GT(sheet.TextStyleCount(), style);
            const QColor ink = RvToQColor(sheet.Text(style).color);
            EXPECT_GE(Skins::ContrastRatio(ink, page), 4.5) << what << " " << ink.name().toStdString() << " on "
                                                            << page.name().toStdString();
        }
        EXPECT_EQ(page, skin.Palette.color(QPalette::Base)) << "the page takes the skin chosen while the program runs";
        if (QTreeView* topics = study->fmTopics->vt; topics->model() && topics->model()->rowCount() > 0)
            texts.emplace_back("topic list",
                               In(main, topics->viewport(), topics->visualRect(topics->model()->index(0, 0))));
        for (QAction* a : main->tlbxApp->actions())
            if (QWidget* button = main->tlbxApp->widgetForAction(a); button && button->isVisible()) {
                texts.emplace_back("tool button " + a->objectName().toStdString(), In(main, button));
                break;
            }
        for (const auto& [what, rect] : texts) {
            SCOPED_TRACE(what);
            EXPECT_GE(InkContrast(window, rect), 4.5);
        }
    }
}

}  // namespace
