/*
 * Holds the replaceable look-ups that links are resolved through and fills them with defaults that
 * find nothing, except the Ctrl test, which asks the real keyboard. Managers overwrite single
 * hooks later, and ResetDefaults puts all of them back.
 */
#include "TURLDataHooks.h"

#include <QGuiApplication>

namespace URLHooks {

// The hooks must stay above kDefaultsInstalled: a file's objects are initialised from top to
// bottom, and its initialiser already assigns to them.
std::function<TVolume*(const QString&)> FindVolumeByFileName;
std::function<TVolume*(const QString&)> FindVolumeById;
std::function<TModule*(const QString&, int)> FindModuleById;
std::function<TModule*(const QString&)> GetStrongsDictionary;
std::function<TModule*(const QString&)> GetMorphologyDictionary;
std::function<bool(TModule*)> IsDictionaryLike;
std::function<bool(TModule*)> IsCommentary;
std::function<int(TModule*, const QString&)> FindTopicByWord;
std::function<int(TModule*, const TBCVR&)> FindExactComment;
std::function<QString(TModule*, int)> GetTopicSubject;
std::function<bool()> IsCtrlHeld;

namespace {
bool CtrlHeldNow()
{
    // Without a GUI application (command-line tools) there is no keyboard to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // Queries the current key state instead of the one recorded with the last event.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

// Installed at load time so callers never meet an empty function.
const bool kDefaultsInstalled = (ResetDefaults(), true);
}

// A newly added hook needs a default here too, or it stays empty and throws when called.
void ResetDefaults()
{
    FindVolumeByFileName = [](const QString&) -> TVolume* { return nullptr; };
    FindVolumeById = [](const QString&) -> TVolume* { return nullptr; };
    FindModuleById = [](const QString&, int) -> TModule* { return nullptr; };
    GetStrongsDictionary = [](const QString&) -> TModule* { return nullptr; };
    GetMorphologyDictionary = [](const QString&) -> TModule* { return nullptr; };
    IsDictionaryLike = [](TModule*) { return false; };
    IsCommentary = [](TModule*) { return false; };
    FindTopicByWord = [](TModule*, const QString&) { return 0; };
    FindExactComment = [](TModule*, const TBCVR&) { return 0; };
    GetTopicSubject = [](TModule*, int) { return QString(); };
    IsCtrlHeld = CtrlHeldNow;
}

} // namespace URLHooks
