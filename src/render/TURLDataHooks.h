#pragma once
// How a parsed link finds the volume or module it names. The volume manager and the
// module manager install their look-ups here when they are created; until then (and in
// tools that run without them) every look-up finds nothing, so links parse but do not
// resolve. The Ctrl test is a hook too, so that popup mode 2 can be tested without a
// keyboard.
#include <functional>
#include <QString>
#include "zvConst.h"

class TVolume;
class TModule;

namespace URLHooks {

// Module kind filters handed to FindModuleById (the values of TModuleKind).
enum : int { KindBook = 0, KindDictionary = 1, KindCommentary = 2, KindMedia = 3, KindAny = 6 };

// Bible volumes by module file name (with or without extension) and by module id.
extern std::function<TVolume*(const QString& fileName)> FindVolumeByFileName;
extern std::function<TVolume*(const QString& id)> FindVolumeById;

// A module by id with a kind filter; in-memory modules count.
extern std::function<TModule*(const QString& id, int kind)> FindModuleById;
// The Strong's and morphology dictionaries chosen in a settings section.
extern std::function<TModule*(const QString& section)> GetStrongsDictionary;
extern std::function<TModule*(const QString& section)> GetMorphologyDictionary;

// What a topic subject means for the module: a dictionary (and every kind derived from
// it) finds the topic by word, a commentary reads the subject as a verse range.
extern std::function<bool(TModule* module)> IsDictionaryLike;
extern std::function<bool(TModule* module)> IsCommentary;
extern std::function<int(TModule* module, const QString& word)> FindTopicByWord;
extern std::function<int(TModule* module, const TBCVR& range)> FindExactComment;
extern std::function<QString(TModule* module, int topicId)> GetTopicSubject;

// Whether Ctrl is held now (read while a link with popup mode 2 is parsed).
extern std::function<bool()> IsCtrlHeld;

// Restores every default (tests, and the managers when they go away).
void ResetDefaults();

} // namespace URLHooks
