#pragma once
// "Insert/edit hyperlink": builds an internal link's target from choices the user
// understands (a verse of a Bible, a topic of the current module, of a commentary, a
// dictionary or a book, an anchor in it and the end of the passage, the popup mode) or
// takes one typed by hand, and sets the link's text and colours. Made once and kept, so
// it remembers its choices: the caller fills txtText, txtTarget and the colours, calls
// Prepare, shows it modally and after OK reads the same controls back (an empty target
// means the link goes). The dialog writes nothing into the document. Its boxes list the
// modules and Bibles of the run's module and volume managers; a module that stops being the
// target hands its topics back (IModuleTopicsRelease).
//
//   TfrmHyperlink.cpp         the form, its layout and the handlers of its controls
//   TfrmHyperlinkPrepare.cpp  Prepare: filling the boxes, reading an existing target
//   TfrmHyperlinkTargets.cpp  choosing verses and topics, building the target and text
//   TfrmHyperlinkAnchors.cpp  the anchor lists of the target topic
#include <functional>
#include <vector>
#include <QDialog>
#include "RvDocument.h"
#include "TModule.h"
#include "zvConst.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSuggestionList;
class TTopicSelectEdit;
class TVerseSelectEdit;
class TVolume;
class TZvColorButton;

class TfrmHyperlink : public QDialog {
    Q_OBJECT
public:
    static TfrmHyperlink* EnsureCreated();
    static void FreeInstance();
    int ShowModal() { return exec(); }

    // Fills the boxes and reads the target (txtTarget's text) for the editor's module and
    // topic (none and 0 outside a study pane).
    void Prepare(const QString& target, const TModulePtr& module, int32_t topicId);

    // Whether an existing link is edited: its text is then read-only and "<- default" is
    // off; "Delete hyperlink" is on only then (a new link has nothing to delete).
    void SetTextReadOnly(bool readOnly);

    // ---- handlers (public for the calling code and for tests)
    void optModClick();
    void SyncTargetModule();
    void BuildBibleTarget(const TBCVR& range);
    void BuildTopicTarget(int32_t topicId);
    void FillAnchorLists(const TModulePtr& module, int32_t topicId);
    void FillUntilList();
    // Index (from 1) of the first entry of cmbBkms (or cmbBkms2) whose anchor is the name;
    // 0 when none.
    int FindAnchorItem(QComboBox* box, const QString& name) const;
    void TopicChosen(int32_t topicId);
    void cmdDefaultTextClick();
    void cmdDeleteClick();
    void cmdOKClick();
    void cmdSetAsDefaultClick();
    void reject() override;

    // ---- state
    TModulePtr CurrentModule;
    int32_t CurrentTopicId = 0;
    TModulePtr TargetModule;
    int32_t TargetTopicId = 0;
    TBCVR BibleRange{};
    bool TextTyped = false;
    bool FirstUse = true;
    QString BaseCaption;

    // ---- components
    QRadioButton* optModBible = nullptr;
    QRadioButton* optModCur = nullptr;
    QRadioButton* optModCmt = nullptr;
    QRadioButton* optModDct = nullptr;
    QRadioButton* optModBk = nullptr;
    QRadioButton* optModMan = nullptr;
    QComboBox* cmbBible = nullptr;
    QComboBox* cmbCmt = nullptr;
    QComboBox* cmbDct = nullptr;
    QComboBox* cmbBk = nullptr;
    QLabel* lblTarget = nullptr;
    TVerseSelectEdit* txtRef = nullptr;
    QLabel* lblRef = nullptr;
    TTopicSelectEdit* edtTopics = nullptr;
    QLabel* lblBkms = nullptr;
    QComboBox* cmbBkms = nullptr;
    QLabel* lblBkms2 = nullptr;
    QComboBox* cmbBkms2 = nullptr;
    QLabel* lblPopup = nullptr;
    QComboBox* cmbPopup = nullptr;
    QCheckBox* chkUseTopicID = nullptr;
    QLabel* lblText = nullptr;
    QLineEdit* txtText = nullptr;
    QPushButton* cmdDefaultText = nullptr;
    QLabel* lblTargetText = nullptr;
    QLineEdit* txtTarget = nullptr;
    QGroupBox* grpColors = nullptr;
    QLabel* lblNormal = nullptr;
    QLabel* lblActive = nullptr;
    TZvColorButton* clrText = nullptr;
    TZvColorButton* clrTextBack = nullptr;
    TZvColorButton* clrHover = nullptr;
    TZvColorButton* clrHoverBack = nullptr;
    QCheckBox* chkUnderline = nullptr;
    QPushButton* cmdSetAsDefault = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmHyperlink();
    void CreateControls();
    void LayOut();
    void Connect();
    void UpdateOK();
    // Filling (TfrmHyperlinkPrepare.cpp).
    void FillBibleBox();
    void FillModuleBoxes();
    void ReadTarget(const QString& target);
    void ChooseModule(QComboBox* box, const TModules& modules, const TModulePtr& module);
    TModulePtr FindListed(const TModule* module) const;
    // Choosing (TfrmHyperlinkTargets.cpp).
    void txtRefPopulate(const QString& text, TSuggestionList& items);
    void txtRefSelectedItem(const TSuggestionList& items, int index);
    void cmbModuleChange();
    void cmbBkmsChange();
    TVolume* ChosenBible() const;
    QString TopicName(const TModulePtr& module, int32_t topicId) const;
    bool IsTopicOption() const;
    QRadioButton* CheckedOption() const;

    TModules m_cmts, m_dcts, m_bks;
    std::vector<TVolume*> m_bibles;  // parallel to cmbBible; the first entry has none
    QStringList m_anchors;           // parallel to cmbBkms; the first entry has none
    QStringList m_untilAnchors;      // parallel to cmbBkms2; the first two have none
    QString m_curSuffix;             // " (abbreviation)" that Prepare added to optModCur
};
