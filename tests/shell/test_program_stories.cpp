// Stories through the program as it starts: what used to work only in tests that set up
// their own world. A plan bound to a Bible in the wizard opens its readings in that Bible.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include "RvReader.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TReadingPlan.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "TfrmDailyReading.h"
#include "TfrmNewReadingPlan.h"

namespace {

class ProgramStories : public PortableProgram {
protected:
    static void Click(QWidget* w)
    {
        // Near the left edge: an option reacts on its box and caption only.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
        QCoreApplication::processEvents();
    }
    static TReadingPlan* FindPlan()
    {
        for (const TModulePtr& m : ModuleManager()->Modules())
            if (auto* plan = dynamic_cast<TReadingPlan*>(m.get()); plan && !plan->IsTemplate())
                return plan;
        return nullptr;
    }
    // Clicks the first link of the reader whose tag holds every one of `parts`; false when
    // there is none.
    static bool ClickLink(RvReader* reader, const QList<QByteArray>& parts)
    {
        const RvPart& part = reader->Document().Main();
        for (int i = 0; i < part.ItemCount(); ++i)
            if (std::all_of(parts.begin(), parts.end(), [&](const QByteArray& p) { return part.Item(i).tag.contains(p); })) {
                const QPoint at = reader->ItemRect(&part, i).center()
                                  - QPoint(reader->horizontalScrollBar()->value(), reader->verticalScrollBar()->value());
                QTest::mouseClick(reader->viewport(), Qt::LeftButton, {}, at);
                QCoreApplication::processEvents();
                return true;
            }
        return false;
    }
};

TEST_F(ProgramStories, TheWizardBindsAPlanToTheChosenBibleAndItsReadingsOpenThere)
{
    TMainReaderForm* main = StartShown();
    QStringList offered;
    // The wizard runs its own event loop: answer it once it shows.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &offered] {
        TfrmNewReadingPlan* w = TfrmNewReadingPlan::Existing();
        if (!w || !w->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        Click(w->optCreateCustomReadingPlan);
        Click(w->cmdNext);  // the first preset: Genesis to Revelation
        for (int i = 0; i < w->cmbBible->count(); ++i)
            offered << w->cmbBible->itemText(i);
        Click(w->optThisBible);
        w->cmbBible->setFocus();
        QTest::keyClicks(w->cmbBible, QStringLiteral("RV"));
        Click(w->cmdNext);
        Click(w->cmdNext);
        Click(w->cmdCreatePlan);
        if (w->isVisible())
            w->reject();
    });
    poll->start();
    main->actNewReadingPlan->trigger();
    QStringList visible;
    for (TVolume* v : VolumeManager()->VisibleVolumes)
        visible << v->ShortTitle;
    EXPECT_EQ(offered, visible) << "every visible Bible is offered";
    TReadingPlan* plan = FindPlan();
    ASSERT_NE(plan, nullptr) << boxes.join('\n').toStdString();
    TVolume* rv = VolumeManager()->FindByFileName(QStringLiteral("rv1909"));
    ASSERT_NE(rv, nullptr);
    EXPECT_EQ(plan->GetDefaultModuleId(), rv->Name) << boxes.join('\n').toStdString();

    // Today's passage in Daily Readings opens in the plan's Bible, not the pane's.
    TfmBibleView* bible = main->GetActiveBiblePane();
    ASSERT_NE(bible->CurrentVolume(), rv);
    main->ShowDailyReading();
    TfrmDailyReading* daily = main->DailyReading(false);
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(ClickLink(daily->reader, {"zv://bible.", "rpmodid="}));
    bible = main->GetActiveBiblePane();
    EXPECT_EQ(bible->CurrentVolume(), rv);
    EXPECT_EQ(bible->ReadingPlanSession.Plan, plan);
    CloseAndStop();
}

}  // namespace
