/*
 * Lets the user choose what a hyperlink points to and edit its text, target and colors. The
 * checked option decides which controls show and, through SyncTargetModule, which module the topic
 * box works on. A chosen verse range or topic id is remembered in BibleRange or TargetTopicId, and
 * later changes to the module, bookmark or popup boxes rebuild the target from it. The result is
 * left in txtTarget: an accepted dialog with an empty target means that the link is to be deleted.
 * One instance serves all uses, so the controls keep their state between them.
 */
#include "TfrmHyperlink.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "IModuleTopicsRelease.h"
#include "TLangManager.h"
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "TTopicSelectEdit.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "RvBibleUtilOptions.h"
#include "WindowPositions.h"
#include "zvColorButton.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvTopicDialogs.h"

namespace {

TfrmHyperlink* g_instance = nullptr;
// The warning about modules without an id of their own is given once per run.
bool g_noIdWarned = false;

QComboBox* MakeBox(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMaxVisibleItems(16);
    // The box grows with its entries, so long module names are not cut off when the lists are
    // filled later.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

TZvColorButton* MakeColor(QWidget* parent, const char* name, const QString& hint)
{
    auto* b = new TZvColorButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->SetHint(hint);
    return b;
}

} // namespace

TfrmHyperlink* TfrmHyperlink::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmHyperlink; });
}

void TfrmHyperlink::FreeInstance()
{
    delete g_instance;
    // Reset so that the deleted dialog cannot be reached through the pointer and EnsureCreated can
    // make a new one.
    g_instance = nullptr;
}

TfrmHyperlink::TfrmHyperlink()
{
    setObjectName(QStringLiteral("frmHyperlink"));
    setWindowTitle(QStringLiteral("Insert/edit hyperlink"));
    setModal(true);
    // The order matters: LayOut and Connect use the control pointers that CreateControls sets.
    CreateControls();
    LayOut();
    Connect();
    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
    // Read after the form is registered with the language manager, so it holds the option's text
    // as it stands at that point.
    BaseCaption = optModCur->text();
    FirstUse = true;
    // setChecked does not emit clicked, which is the signal Connect listens to, so optModClick is
    // called by hand to bring the controls in line with the option.
    optModBible->setChecked(true);
    optModClick();
}

void TfrmHyperlink::CreateControls()
{
    optModBible = FormUtils::MakeOption(this, "optModBible", QStringLiteral("a verse from this &Bible module:"));
    optModCur = FormUtils::MakeOption(this, "optModCur", QStringLiteral("a topic from the current modu&le"));
    optModCmt = FormUtils::MakeOption(this, "optModCmt", QStringLiteral("a topic of this &commentary:"));
    optModDct = FormUtils::MakeOption(this, "optModDct", QStringLiteral("a topic of this &dictionary:"));
    optModBk = FormUtils::MakeOption(this, "optModBk", QStringLiteral("a topic of this &book/map:"));
    optModMan = FormUtils::MakeOption(this, "optModMan", QStringLiteral("&manually enter the target of the link (advanced mode)"));
    cmbBible = MakeBox(this, "cmbBible");
    cmbCmt = MakeBox(this, "cmbCmt");
    cmbDct = MakeBox(this, "cmbDct");
    cmbBk = MakeBox(this, "cmbBk");

    lblTarget = FormUtils::MakeLabel(this, "lblTarget", QStringLiteral("Target verse/&topic:"));
    txtRef = new TVerseSelectEdit(this);
    txtRef->setObjectName(QStringLiteral("txtRef"));
    txtRef->setMinimumWidth(260);
    lblRef = FormUtils::MakeLabel(this, "lblRef", QStringLiteral("[recognized verse reference]"));
    edtTopics = new TTopicSelectEdit(this);
    edtTopics->setObjectName(QStringLiteral("edtTopics"));
    edtTopics->setMinimumWidth(260);
    edtTopics->ShowBcvButtons(false);
    // The dialog's drop-down keeps the size the user gave it.
    edtTopics->PopupSizeKeys = TTopicSelectEdit::TPopupSizeKeys{
        QStringLiteral("general"), QStringLiteral("hyperlink.popup.width"), QStringLiteral("hyperlink.popup.height"), 230};
    lblBkms = FormUtils::MakeLabel(this, "lblBkms", QStringLiteral("Boo&kmark:"));
    cmbBkms = MakeBox(this, "cmbBkms");
    lblBkms2 = FormUtils::MakeLabel(this, "lblBkms2", QStringLiteral("Until (passa&ge):"));
    cmbBkms2 = MakeBox(this, "cmbBkms2");
    lblBkms->setBuddy(cmbBkms);
    lblBkms2->setBuddy(cmbBkms2);
    lblPopup = FormUtils::MakeLabel(this, "lblPopup", QStringLiteral("Show content in popup:"));
    cmbPopup = MakeBox(this, "cmbPopup");
    cmbPopup->addItems({QStringLiteral("never"), QStringLiteral("when the mouse moves over the link"),
                        QStringLiteral("when the mouse moves over the link and CTRL is pressed")});
    // A new dialog starts with the second entry, showing the content when the mouse moves over the
    // link.
    cmbPopup->setCurrentIndex(1);
    chkUseTopicID = new QCheckBox(
        QStringLiteral("Use the 'topic id' instead of the topic in the \"Target\" (always select this option for hidden topics)"),
        this);
    chkUseTopicID->setObjectName(QStringLiteral("chkUseTopicID"));
    chkUseTopicID->setChecked(true);

    lblText = FormUtils::MakeLabel(this, "lblText", QStringLiteral("&Text:"));
    txtText = new QLineEdit(this);
    txtText->setObjectName(QStringLiteral("txtText"));
    lblText->setBuddy(txtText);
    cmdDefaultText = FormUtils::MakeButton(this, "cmdDefaultText", QStringLiteral("<- default"));
    lblTargetText = FormUtils::MakeLabel(this, "lblTargetText", QStringLiteral("T&arget:"));
    txtTarget = new QLineEdit(this);
    txtTarget->setObjectName(QStringLiteral("txtTarget"));
    txtTarget->setToolTip(QStringLiteral("Example: Gen 3:2, Mk 3:3-4, zv://bible.*?id=2.3.4"));
    lblTargetText->setBuddy(txtTarget);

    grpColors = new QGroupBox(QStringLiteral(" Link colors "), this);
    grpColors->setObjectName(QStringLiteral("grpColors"));
    lblNormal = FormUtils::MakeLabel(grpColors, "lblNormal", QStringLiteral("Normal:"));
    lblActive = FormUtils::MakeLabel(grpColors, "lblActive", QStringLiteral("Active:"));
    clrText = MakeColor(grpColors, "clrText", QStringLiteral("Text color"));
    clrTextBack = MakeColor(grpColors, "clrTextBack", QStringLiteral("Background color"));
    clrHover = MakeColor(grpColors, "clrHover", QStringLiteral("Text color"));
    clrHoverBack = MakeColor(grpColors, "clrHoverBack", QStringLiteral("Background color"));
    chkUnderline = new QCheckBox(QStringLiteral("Underline links"), grpColors);
    chkUnderline->setObjectName(QStringLiteral("chkUnderline"));
    chkUnderline->setChecked(true);
    cmdSetAsDefault = FormUtils::MakeButton(grpColors, "cmdSetAsDefault", QStringLiteral("Set these colors as default"));

    cmdDelete = FormUtils::MakeButton(this, "cmdDelete", QStringLiteral("Delete hyperlink"));
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOK->setDefault(true);
}

void TfrmHyperlink::LayOut()
{
    auto* options = new QGridLayout;
    int row = 0;
    // Pairs each option with its module box; a null box marks the two options that need none, and
    // their second column stays empty.
    for (auto [option, box] : {std::pair<QRadioButton*, QComboBox*>{optModBible, cmbBible}, {optModCur, nullptr},
                               {optModCmt, cmbCmt}, {optModDct, cmbDct}, {optModBk, cmbBk}, {optModMan, nullptr}}) {
        options->addWidget(option, row, 0);
        if (box)
            options->addWidget(box, row, 1);
        ++row;
    }
    auto* target = new QGridLayout;
    target->addWidget(lblTarget, 0, 0);
    // The verse box and the topic box have a row each, but optModClick shows at most one of them;
    // the grid gives a hidden widget no space, so the other seems to take its place.
    target->addWidget(txtRef, 0, 1);
    target->addWidget(edtTopics, 1, 1);
    target->addWidget(lblRef, 2, 1);
    target->addWidget(lblBkms, 3, 0);
    target->addWidget(cmbBkms, 3, 1);
    target->addWidget(lblBkms2, 4, 0);
    target->addWidget(cmbBkms2, 4, 1);
    target->addWidget(lblPopup, 5, 0);
    target->addWidget(cmbPopup, 5, 1);
    target->addWidget(chkUseTopicID, 6, 0, 1, 2);
    target->addWidget(lblText, 7, 0);
    auto* text = new QHBoxLayout;
    text->addWidget(txtText, 1);
    text->addWidget(cmdDefaultText);
    target->addLayout(text, 7, 1);
    target->addWidget(lblTargetText, 8, 0);
    target->addWidget(txtTarget, 8, 1);

    auto* colors = new QGridLayout(grpColors);
    colors->addWidget(lblNormal, 0, 0);
    colors->addWidget(clrText, 0, 1);
    colors->addWidget(clrTextBack, 0, 2);
    colors->addWidget(lblActive, 1, 0);
    colors->addWidget(clrHover, 1, 1);
    colors->addWidget(clrHoverBack, 1, 2);
    colors->addWidget(chkUnderline, 2, 0, 1, 3);
    colors->addWidget(cmdSetAsDefault, 3, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(target);
    layout->addWidget(grpColors);
    layout->addLayout(buttons);
}

void TfrmHyperlink::Connect()
{
    // Handlers answer the user's own changes only (activated, clicked, textEdited), so
    // that Prepare can set the controls without rebuilding the target it reads.
    for (QRadioButton* option : {optModBible, optModCur, optModCmt, optModDct, optModBk, optModMan})
        connect(option, &QRadioButton::clicked, this, [this] { optModClick(); });
    // cmbBible is left out here because a change of Bible keeps the verse range and only rebuilds
    // the target, while these boxes change the module whose topics are offered.
    for (QComboBox* box : {cmbCmt, cmbDct, cmbBk})
        connect(box, &QComboBox::activated, this, [this] { cmbModuleChange(); });
    connect(cmbBible, &QComboBox::activated, this, [this] {
        // Zero means that no verse has been recognized yet, so there is nothing to rebuild.
        if (BibleRange.First != 0)
            BuildBibleTarget(BibleRange);
    });
    connect(cmbBkms, &QComboBox::activated, this, [this] { cmbBkmsChange(); });
    connect(cmbBkms2, &QComboBox::activated, this, [this] { BuildTopicTarget(TargetTopicId); });
    connect(cmbPopup, &QComboBox::activated, this, [this] { BuildTopicTarget(TargetTopicId); });
    connect(chkUseTopicID, &QCheckBox::clicked, this, [this] { BuildTopicTarget(TargetTopicId); });
    // textEdited fires for typing but not for setText or clear, so the flag tells the user's own
    // text from text set by the code.
    connect(txtText, &QLineEdit::textEdited, this, [this] { TextTyped = true; });
    // Here textChanged is wanted, as OK must also follow a target that the code writes; UpdateOK
    // only reads, so it cannot disturb Prepare.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(txtRef), static_cast<QLineEdit*>(edtTopics), txtTarget})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    connect(cmdDefaultText, &QPushButton::clicked, this, [this] { cmdDefaultTextClick(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDeleteClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdSetAsDefault, &QPushButton::clicked, this, [this] { cmdSetAsDefaultClick(); });
    txtRef->OnPopulate = [this](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        txtRefPopulate(text, items);
    };
    txtRef->OnSelectedItem = [this](TVerseSelectEdit*, const TSuggestionList& items, int index) {
        txtRefSelectedItem(items, index);
    };
    // Synchronizing first makes the topic box get the module of the option and box entry selected
    // now, even if they were set without a click.
    edtTopics->CurrentModule = [this] {
        SyncTargetModule();
        return TargetModule;
    };
    edtTopics->OnTopicChosen = [this](int32_t topicId) { TopicChosen(topicId); };
}

// Switches between a new link, whose text can be edited, and an existing one, whose text is fixed.
void TfrmHyperlink::SetTextReadOnly(bool readOnly)
{
    txtText->setReadOnly(readOnly);
    QPalette pal = txtText->palette();
    // The colors come from the dialog's palette and not from the box's own, which this method has
    // changed, so the normal background can be restored.
    pal.setColor(QPalette::Base, readOnly ? palette().color(QPalette::Window) : palette().color(QPalette::Base));
    txtText->setPalette(pal);
    cmdDefaultText->setEnabled(!readOnly);
    // Only an existing link can be deleted; a new one is simply not inserted.
    cmdDelete->setEnabled(readOnly);
}

bool TfrmHyperlink::IsTopicOption() const
{
    return optModCur->isChecked() || optModCmt->isChecked() || optModDct->isChecked() || optModBk->isChecked();
}

// The options are tested in their order on the form; null is returned when none is checked.
QRadioButton* TfrmHyperlink::CheckedOption() const
{
    for (QRadioButton* option : {optModBible, optModCur, optModCmt, optModDct, optModBk, optModMan})
        if (option->isChecked())
            return option;
    return nullptr;
}

void TfrmHyperlink::UpdateOK()
{
    // An empty target is how cmdDeleteClick signals deletion, so OK must not be able to accept
    // one.
    cmdOK->setEnabled(!txtTarget->text().isEmpty());
}

// Brings all controls in line with the checked option. It runs from the constructor as well as on
// a click, so it must work both before and after the dialog is shown.
void TfrmHyperlink::optModClick()
{
    const bool bible = optModBible->isChecked();
    const bool manual = optModMan->isChecked();
    const bool topic = IsTopicOption();
    cmbBible->setEnabled(bible);
    cmbCmt->setEnabled(optModCmt->isChecked());
    cmbDct->setEnabled(optModDct->isChecked());
    cmbBk->setEnabled(optModBk->isChecked());
    txtRef->setVisible(bible);
    lblRef->setVisible(bible);
    for (QWidget* w : std::initializer_list<QWidget*>{edtTopics, lblBkms, cmbBkms, lblBkms2, cmbBkms2})
        w->setVisible(topic);
    // On a click in the open dialog, the old verse, topic and target no longer fit the new option
    // and are cleared. Before the dialog is visible they are kept, so that values set in advance
    // survive. Manual mode keeps them too, which lets the user build a target first, say for a
    // verse, and then refine it by hand.
    if (isVisible() && !manual) {
        txtRef->SetTextEx({});
        edtTopics->SetTextEx({});
        txtTarget->clear();
        // An index of -1 leaves no bookmark selected; setting it by code does not emit activated,
        // so no target is rebuilt here.
        cmbBkms->setCurrentIndex(-1);
        cmbBkms2->setCurrentIndex(-1);
    }
    chkUseTopicID->setEnabled(topic);
    // Outside manual mode the target comes from the other controls and can be read but not typed
    // over.
    txtTarget->setReadOnly(!manual);
    QPalette pal = txtTarget->palette();
    pal.setColor(QPalette::Base, manual ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
    txtTarget->setPalette(pal);
    // Must come before the test below, which needs the module of the option just chosen.
    SyncTargetModule();
    UpdateOK();
    // Offers the current topic as a start when the target module is the current one, whether
    // picked through its own option or through a module box. isHidden is used because isVisible is
    // false for every child until the dialog itself is shown, and this must work in that state
    // too.
    if (!edtTopics->isHidden() && edtTopics->text().isEmpty() && TargetModule && TargetModule == CurrentModule &&
        CurrentTopicId != 0) {
        edtTopics->SetTextEx(TopicName(TargetModule, CurrentTopicId));
        // Stored so that later changes to the second bookmark, the popup choice or the topic id
        // box can rebuild the target for the same topic.
        TargetTopicId = CurrentTopicId;
        FillAnchorLists(TargetModule, TargetTopicId);
        BuildTopicTarget(TargetTopicId);
    }
    // The label's shortcut has to lead to the box that is in use.
    lblTarget->setBuddy(bible ? static_cast<QWidget*>(txtRef) : static_cast<QWidget*>(edtTopics));
}

// Sets TargetModule from the checked option and its box, then moves the topic box to it. With the
// Bible or manual option, or a box without a selection, the target is null. Repeated calls are
// cheap, since an unchanged target returns early, so callers need not check whether anything
// changed.
void TfrmHyperlink::SyncTargetModule()
{
    TModulePtr target;
    if (optModCur->isChecked()) {
        target = CurrentModule;
    } else {
        const std::pair<QRadioButton*, std::pair<QComboBox*, const TModules*>> boxes[] = {
            {optModCmt, {cmbCmt, &m_cmts}}, {optModDct, {cmbDct, &m_dcts}}, {optModBk, {cmbBk, &m_bks}}};
        for (const auto& [option, box] : boxes) {
            // Entry i of a box stands for element i of its module list, so the two must be filled
            // in the same order. An empty box gives -1, which the range test below rejects.
            const int i = box.first->currentIndex();
            if (option->isChecked() && i >= 0 && i < int(box.second->size()))
                target = (*box.second)[size_t(i)];
        }
    }
    if (target == TargetModule)
        return;
    // Remembered because its topics can be released only after the topic box has switched to the
    // new module.
    const TModulePtr previous = TargetModule;
    TargetModule = target;
    // The topics have to be loaded before the topic box receives the module.
    if (TargetModule && !TargetModule->TopicsLoaded())
        TargetModule->LoadTopics(TargetModule->TreeMode);
    // The topic box lets go of the previous module before its topics may be unloaded.
    edtTopics->SetModule(TargetModule);
    // Nothing is released when there was no previous module or when no release service is
    // registered.
    if (IModuleTopicsRelease* release = FindService<IModuleTopicsRelease>(); previous && release)
        release->ReleaseTopics(previous);
}

// Replaces the text in the box by rebuilding the target from the remembered verse range or topic.
// With neither chosen, the text stays as it is.
void TfrmHyperlink::cmdDefaultTextClick()
{
    if (optModBible->isChecked() && BibleRange.First != 0) {
        // The old text is emptied before the rebuild; clear does not emit textEdited, so TextTyped
        // is not set by it.
        txtText->clear();
        BuildBibleTarget(BibleRange);
    } else if (TargetTopicId != 0) {
        txtText->clear();
        BuildTopicTarget(TargetTopicId);
    }
}

void TfrmHyperlink::cmdDeleteClick()
{
    // Goes straight to accept and skips the checks of cmdOKClick, so an empty link text does not
    // stop a deletion.
    txtTarget->clear();
    accept();
}

void TfrmHyperlink::cmdOKClick()
{
    // The text of an existing link is read-only and may be empty, as the user could not fill it in
    // here; a new link needs one.
    if (!txtText->isReadOnly() && txtText->text().isEmpty()) {
        AppMessageBox(Translate("rc_hyper_notext"), MB_OK | MB_ICONWARNING, this);
        txtText->setFocus();
        return;
    }
    // A module known only by its file name breaks the link when the file is renamed.
    if (!g_noIdWarned && TargetModule && TargetModule != CurrentModule && !TargetModule->HasConfigId()) {
        g_noIdWarned = true;
        AppMessageBox(Translate("rc_hyper_noidwarn"), MB_OK | MB_ICONWARNING, this);
    }
    accept();
}

void TfrmHyperlink::cmdSetAsDefaultClick()
{
    // Without a configuration there is nowhere to store the defaults, and the click does nothing.
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    const QString general = QStringLiteral("general");
    // Each color is stored as an integer and the underline as a boolean; the dialog stays open and
    // its own color choices are unchanged.
    ini->WriteInteger(general, QStringLiteral("bookview.link.color"), int(clrText->Color()));
    ini->WriteInteger(general, QStringLiteral("bookview.link.backcolor"), int(clrTextBack->Color()));
    ini->WriteInteger(general, QStringLiteral("bookview.link.hovercolor"), int(clrHover->Color()));
    ini->WriteInteger(general, QStringLiteral("bookview.link.hoverbackcolor"), int(clrHoverBack->Color()));
    ini->WriteBool(general, QStringLiteral("bookview.link.underline"), chkUnderline->isChecked());
}

// Reached from both Esc and the Cancel button. With a suggestion list open, the first press closes
// just the list and a second one closes the dialog.
void TfrmHyperlink::reject()
{
    // A showing suggestion list takes Esc and Cancel for itself: it closes first.
    if (txtRef->GetPopupVisible() || edtTopics->GetPopupVisible()) {
        txtRef->ClosePopup();
        edtTopics->ClosePopup();
        return;
    }
    // The tree of the topic box is closed first, so that it does not stay open after the dialog
    // has gone.
    edtTopics->CloseTree();
    QDialog::reject();
}

void TfrmHyperlink::showEvent(QShowEvent* e)
{
    // Cleared on the first show and never set again here, so it is true only until the dialog has
    // been shown once.
    FirstUse = false;
    // Repeated on each show, so the dialog follows the main form if that has moved since the last
    // use.
    TopicDialogs::CentreOnMainForm(this);
    QDialog::showEvent(e);
}
