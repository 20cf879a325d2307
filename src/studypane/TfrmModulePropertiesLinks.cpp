// The web links of the module properties dialog: the attribute look-ups (author, category,
// keywords, language), the request for an official identifier and the module's update
// page, all on the maker's web site. The values come from module files, so they are
// percent-encoded, and only an http or https site is ever opened; without a site every
// link is hidden.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include "IProgramWebSite.h"
#include "TfrmModuleProperties.h"
#include "zvAppContext.h"
#include "zvSafeOpener.h"
#include "zvSettings.h"
#include "zvStrings.h"

namespace {

bool IsWebSite(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The value as the site expects it: UTF-8, every byte but letters, digits, "-", "." and
// "_" as "%HH" (so "&", "=", "#" and blanks cannot change the query).
QString Encoded(const QString& value)
{
    return QString::fromLatin1(GlobalUtils::UrlEncode(value.toUtf8()));
}

QUrl OnSite(const QString& site, const QString& pathAndQuery)
{
    if (site.isEmpty())
        return {};
    QString base = site;
    while (base.endsWith(u'/'))
        base.chop(1);
    // Tolerant mode would decode the "%HH" of the values again.
    const QUrl url(base + pathAndQuery, QUrl::StrictMode);
    return IsWebSite(url) ? url : QUrl();
}

} // namespace

QString ModuleProps::MakerWebSite()
{
    const QString configured = ReadConfigString(QStringLiteral("web.site.url"), QStringLiteral("general"), QString());
    if (IsWebSite(QUrl(configured.trimmed(), QUrl::StrictMode)))
        return configured.trimmed();
    if (const IProgramWebSite* program = FindService<IProgramWebSite>()) {
        const QString site = program->ProgramWebSite();
        if (IsWebSite(QUrl(site, QUrl::StrictMode)))
            return site;
    }
    return {};
}

QUrl ModuleProps::AttrLink(const QString& site, const QString& name, const QString& value)
{
    return OnSite(site, QStringLiteral("/app/checkattr?name=") + name + QStringLiteral("&value=") + Encoded(value));
}

QUrl ModuleProps::RequestIdLink(const QString& site)
{
    return OnSite(site, QStringLiteral("/app/reqmodid"));
}

QUrl ModuleProps::UpdateLink(const QString& site, const QString& id, int major, int minor, const QString& title)
{
    return OnSite(site, QStringLiteral("/app/updatemodules/index.php?single=1&id=") + Encoded(id)
                            + QStringLiteral("&ver=") + QString::number(major) + u'.' + QString::number(minor)
                            + QStringLiteral("&title=") + Encoded(title));
}

// ---- the labels ------------------------------------------------------------------------------

QLabel* TfrmModuleProperties::MakeLink(const char* name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::PointingHandCursor);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Link));
    label->setPalette(p);
    label->installEventFilter(this);
    label->hide();
    return label;
}

void TfrmModuleProperties::SetLink(QLabel* label, const QUrl& target)
{
    m_links[label] = target;
    label->setVisible(target.isValid());
}

QUrl TfrmModuleProperties::LinkTarget(const QLabel* label) const
{
    const auto it = m_links.find(label);
    return it != m_links.end() && label->isVisibleTo(this) ? it->second : QUrl();
}

void TfrmModuleProperties::CreateLinks()
{
    if (!m_module) {
        for (QLabel* l : {lblCheckLang, lblCheckAuthor, lblCheckForUpdate, lblReqID, lblCheckCategories,
                          lblCheckKeywords})
            SetLink(l, {});
        return;
    }
    const QString site = ModuleProps::MakerWebSite();
    const bool user = m_module->IsUserModule();
    SetLink(lblReqID, user ? ModuleProps::RequestIdLink(site) : QUrl());
    SetLink(lblCheckForUpdate,
            m_module->GetKind() == mkVirtualBook
                ? QUrl()
                : ModuleProps::UpdateLink(site, m_module->Id, m_module->VersionMajor, m_module->VersionMinor,
                                          m_module->Title));
    RefreshAttrLinks();
    cmbLangChange();
}

void TfrmModuleProperties::RefreshAttrLinks()
{
    if (!m_module)
        return;
    const QString site = ModuleProps::MakerWebSite();
    // Looking attributes up is offered for the user's own modules only.
    const bool user = m_module->IsUserModule();
    SetLink(lblCheckAuthor, user ? ModuleProps::AttrLink(site, QStringLiteral("author"), txtAuthor->text()) : QUrl());
    SetLink(lblCheckCategories,
            user ? ModuleProps::AttrLink(site, QStringLiteral("categories"), txtCategories->text()) : QUrl());
    SetLink(lblCheckKeywords,
            user ? ModuleProps::AttrLink(site, QStringLiteral("keywords"), txtKeywords->text()) : QUrl());
}

void TfrmModuleProperties::cmbLangChange()
{
    SetLink(lblCheckLang,
            ModuleProps::AttrLink(ModuleProps::MakerWebSite(), QStringLiteral("lang"), cmbLang->currentText()));
}
