/*
 * Builds a popup filled by one topics tree, and adds the frame margins to its size so that the
 * tree keeps its full client area.
 */
#include "TfrmBookTopics.h"
#include <QVBoxLayout>
#include "TfmBookTopics.h"

TfrmBookTopics::TfrmBookTopics(QWidget* parent) : TPopupForm(parent)
{
    setObjectName(QStringLiteral("frmBookTopics"));
    fmBookTopics = new TfmBookTopics(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fmBookTopics);
    const QMargins frame = contentsMargins();
    resize(ClientWidth + frame.left() + frame.right(), ClientHeight + frame.top() + frame.bottom());
}
