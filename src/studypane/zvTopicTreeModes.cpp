/*
 * Decides which grouping a module's topics can take, remembers it in the settings and fills a
 * topics tree accordingly. ShowModule reads the stored mode and either loads the topics itself or
 * hands over to RebuildTree, which regroups topics that are already loaded. Modes pass through
 * ValidMode before they reach the module. The grouping is held in the module's TreeMode, so
 * RebuildTree compares against that and not against anything in the tree.
 */
#include "zvTopicTreeModes.h"
#include <QApplication>
#include "TfmBookTopics.h"
#include "TTopicTreeModel.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"

namespace TopicTreeModes {

namespace {

QString Section(const TModule& module)
{
    return QStringLiteral("module:") + module.Id;
}

// The hourglass and the status text of a rebuild, taken back however it ends.
class TBuildingTree {
public:
    TBuildingTree()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Utils::ShowStatus(Translate("rc_bookview_buildingtree"));
    }
    // Runs on exceptions too, so the override cursor pushed by the constructor is popped exactly
    // once.
    ~TBuildingTree()
    {
        Utils::ClearStatus();
        QApplication::restoreOverrideCursor();
    }
    TBuildingTree(const TBuildingTree&) = delete;
    TBuildingTree& operator=(const TBuildingTree&) = delete;
};

} // namespace

bool CanChooseMode(const TModule& module)
{
    const TModuleKind kind = module.GetKind();
    const bool bookFamily = kind == mkBook || kind == mkMedia || kind == mkVirtualBook || kind == mkReadingPlan;
    return !bookFamily && !module.HasTopicHierarchy;
}

int ValidMode(const TModule& module, int mode)
{
    if (!CanChooseMode(module))
        return Hierarchy;
    // A commentary takes 0 to 2 and the other kinds 0 to 3, so a stored 3 becomes Flat for a
    // commentary but stays 3 for a dictionary.
    const int highest = module.GetKind() == mkCommentary ? 2 : 3;
    return mode >= 0 && mode <= highest ? mode : Flat;
}

int StoredMode(const TModule& module)
{
    TTntMemIniFileEx* ini = GetConfig();
    const int stored = ini ? ini->ReadInteger(Section(module), QStringLiteral("alpha"), Flat) : Flat;
    return ValidMode(module, stored);
}

void StoreMode(const TModule& module, int mode)
{
    if (TTntMemIniFileEx* ini = GetConfig())
        ini->WriteInteger(Section(module), QStringLiteral("alpha"), mode);
}

int RebuildTree(TfmBookTopics& tree, const TModulePtr& module, int mode, bool force)
{
    if (!module)
        return -1;
    mode = ValidMode(*module, mode);
    TBuildingTree building;
    if (force || module->TreeMode != mode || tree.Module() != module || tree.Model()->rowCount() == 0) {
        module->SetTopicTreeMode(mode);
        tree.LoadTree(module);
        // Stored after the load, so a load that throws leaves the remembered mode as it was.
        StoreMode(*module, mode);
    }
    return module->TreeMode;
}

int ShowModule(TfmBookTopics& tree, const TModulePtr& module, bool reload)
{
    if (!module)
        return -1;
    const int mode = StoredMode(*module);
    // Nothing is stored on this path, because the mode has just come from the settings.
    if (!module->TopicsLoaded()) {
        TBuildingTree building;
        module->LoadTopics(mode);
        tree.LoadTree(module);
        return module->TreeMode;
    }
    return RebuildTree(tree, module, mode, reload);
}

} // namespace TopicTreeModes
