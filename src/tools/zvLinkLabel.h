#pragma once
// A caption that acts as a link: plain text (so the language files can set it like any
// caption), underlined in the link colour, with the hand cursor; a left click raises
// clicked() unless the label is disabled.
#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& text, QWidget* parent, const char* name);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ApplyLook();
};
