// The grouping items of the topics tree's options: how a commentary's entries are shown
// (list, tree, tree with made-up nodes) and on how many initials a dictionary's topics are
// grouped. The choice belongs to the module: it is stored for it and every pane showing it
// follows through OnTreeModeChanged.
#include <algorithm>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidgetAction>
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "zvTopicTreeModes.h"

void TfmBookView::CreateTreeOptionItems()
{
    auto item = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        return a;
    };
    cmdCmtFlat = item("cmdCmtFlat", QStringLiteral("Show as list"));
    cmdCmtAsTree = item("cmdCmtAsTree", QStringLiteral("Show as tree"));
    cmdCmtAsFullTree = item("cmdCmtAsFullTree", QStringLiteral("Show as tree, replacing missing nodes"));
    auto* group = new QActionGroup(this);
    for (QAction* a : {cmdCmtFlat, cmdCmtAsTree, cmdCmtAsFullTree}) {
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this] { cmdAlphaTreeClick(); });
    }
    cmdCmtFlat->setChecked(true);

    // The spinner sits in the menu with its caption.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 2, 6, 2);
    auto* caption = new QLabel(QStringLiteral("Show as tree, grouping on initials:"), row);
    caption->setObjectName(QStringLiteral("lblDctAsTree"));
    spnDctAsTree = new QSpinBox(row);
    spnDctAsTree->setObjectName(QStringLiteral("spnDctAsTree"));
    spnDctAsTree->setRange(0, 3);
    caption->setBuddy(spnDctAsTree);
    layout->addWidget(caption);
    layout->addWidget(spnDctAsTree);
    auto* spinner = new QWidgetAction(this);
    spinner->setDefaultWidget(row);
    spnDctAsTreeAction = spinner;
    spnDctAsTreeAction->setObjectName(QStringLiteral("spnDctAsTreeAction"));
    connect(spnDctAsTree, &QSpinBox::valueChanged, this, [this] {
        cmdAlphaTreeClick();
        cmdTreeOptionsPopup();
    });

    QMenu* options = cmdTreeOptions->menu();
    QAction* first = options->actions().isEmpty() ? nullptr : options->actions().first();
    options->insertActions(first, {cmdCmtFlat, cmdCmtAsTree, cmdCmtAsFullTree, spnDctAsTreeAction});
    options->insertSeparator(first);
    connect(options, &QMenu::aboutToShow, this, [this] { cmdTreeOptionsPopup(); });
    UpdateTreeOptionItems(nullptr);
}

void TfmBookView::UpdateTreeOptionItems(TModule* module)
{
    const bool commentary = module && module->GetKind() == mkCommentary;
    for (QAction* a : {cmdCmtFlat, cmdCmtAsTree, cmdCmtAsFullTree})
        a->setVisible(commentary);
    spnDctAsTreeAction->setVisible(!commentary);
}

void TfmBookView::cmdTreeOptionsPopup()
{
    TModule* module = Module.get();
    UpdateTreeOptionItems(module);
    // Expanding a flat list does nothing: the items say so.
    const bool grouped = module && module->TreeMode != 0;
    cmdExpandAll->setEnabled(grouped);
    cmdCollapseAll->setEnabled(grouped);
    if (!module) {
        spnDctAsTreeAction->setVisible(false);
        return;
    }
    if (module->GetKind() == mkCommentary) {
        QAction* byMode[] = {cmdCmtFlat, cmdCmtAsTree, cmdCmtAsFullTree};
        byMode[std::clamp(int(module->TreeMode), 0, 2)]->setChecked(true);
        return;
    }
    {
        const QSignalBlocker quiet(spnDctAsTree);
        spnDctAsTree->setValue(std::clamp(int(module->TreeMode), 0, 3));
    }
    // A module whose topics form a hierarchy keeps it.
    const bool hierarchy = !TopicTreeModes::CanChooseMode(*module);
    spnDctAsTreeAction->setVisible(!hierarchy && (module->GetKind() == mkDictionary || !module->HasTopicTree()));
}

void TfmBookView::cmdAlphaTreeClick()
{
    if (!Module)
        return;
    int mode = spnDctAsTree->value();
    if (Module->GetKind() == mkCommentary)
        mode = cmdCmtAsFullTree->isChecked() ? 2 : cmdCmtAsTree->isChecked() ? 1 : 0;
    if (mode == Module->TreeMode)
        return;
    RebuildTopicsTree(mode, false);
    if (OnTreeModeChanged)
        OnTreeModeChanged(this, Module.get());
}
