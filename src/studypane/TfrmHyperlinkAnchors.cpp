// The hyperlink dialog's anchor lists: the bookmarks of the target topic, and the ones a
// passage may run to.
#include "TfrmHyperlink.h"
#include <QComboBox>
#include <QLabel>
#include "RvBookUtil.h"
#include "RvDocHelpers.h"
#include "zvLanguage.h"

// The topic is rendered into a throwaway document and CollectAnchors fills two vectors that run in
// step: anchor names and the subjects shown beside them. Without a module or topic both stay empty
// and the bookmark box offers only its "none" entry. The end list is emptied and disabled here,
// because FillUntilList can fill it only once a start bookmark is known.
void TfrmHyperlink::FillAnchorLists(const TModulePtr& module, int32_t topicId)
{
    std::vector<std::pair<QString, int>> names;
    std::vector<std::pair<QString, RvPart*>> subjects;
    if (module && topicId != 0) {
        // Rendered into a document of its own: no view is needed to read its checkpoints.
        RvDocument doc;
        try {
            RvBookUtil::RenderTopic(doc, nullptr, module.get(), topicId, {}, RvBookUtil::StudyPaneFlags);
            CollectAnchors(doc.Main(), names, subjects);
        } catch (const std::exception&) {
            // A failure halfway may leave the vectors partly filled, so both are dropped and the
            // topic counts as one without bookmarks.
            names.clear();
            subjects.clear();
        }
    }
    cmbBkms2->clear();
    m_untilAnchors.clear();
    cmbBkms->clear();
    // The empty first name stands for the "none" entry, so that m_anchors[i] belongs to box entry
    // i. The loop below skips an unnamed checkpoint in both lists at once to keep that match.
    m_anchors = {QString()};
    cmbBkms->addItem(Translate("rc_hyper_bookmarks_none"));
    for (size_t i = 0; i < names.size(); ++i) {
        // An unnamed checkpoint cannot be linked to.
        if (names[i].first.isEmpty())
            continue;
        m_anchors << names[i].first;
        cmbBkms->addItem(names[i].first + QStringLiteral(" - ") + subjects[i].first);
    }
    cmbBkms->setCurrentIndex(0);
    const bool any = cmbBkms->count() > 1;
    lblBkms->setEnabled(any);
    cmbBkms->setEnabled(any);
    lblBkms2->setEnabled(false);
    cmbBkms2->setEnabled(false);
}

void TfrmHyperlink::FillUntilList()
{
    cmbBkms2->clear();
    m_untilAnchors = {QString(), QString()};
    cmbBkms2->addItem(Translate("rc_hyper_bookmarks_none"));
    cmbBkms2->addItem(Translate("rc_hyper_bookmarks_next"));
    // Only bookmarks after the chosen start can end the passage. With "none" and four bookmarks in
    // cmbBkms and entry 2 chosen, entries 3 and 4 become entries 2 and 3 here, behind the two
    // fixed ones.
    for (int i = std::max(cmbBkms->currentIndex(), 0) + 1; i < cmbBkms->count() && i < m_anchors.size(); ++i) {
        m_untilAnchors << m_anchors[i];
        cmbBkms2->addItem(cmbBkms->itemText(i));
    }
    // No entry is chosen yet: cmbBkmsChange takes the -1 as its cue to choose "next", while
    // ReadTarget sets the end it read from the link.
    cmbBkms2->setCurrentIndex(-1);
    const bool any = cmbBkms2->count() > 1;
    lblBkms2->setEnabled(any);
    cmbBkms2->setEnabled(any);
}

// The 0 for "not found" is also the index of the "none" entry, so callers can pass the result
// straight to setCurrentIndex.
int TfrmHyperlink::FindAnchorItem(QComboBox* box, const QString& name) const
{
    if (name.isEmpty())
        return 0;
    const QStringList& anchors = box == cmbBkms2 ? m_untilAnchors : m_anchors;
    for (int i = 1; i < anchors.size(); ++i)
        if (anchors[i] == name)
            return i;
    return 0;
}
