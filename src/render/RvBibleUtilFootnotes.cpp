// Footnotes shown as popup links (placement 0) live as topics of an in-memory dictionary
// that the link scheme reaches by the dictionary's id.
#include "RvBibleUtilOptions.h"

#include "TMemDictionary.h"
#include "TParsingHelperHooks.h"

namespace {

class TMemFootnotes : public TFootnoteDictionary {
public:
    TMemFootnotes() : m_dictionary(TMemDictionary::Create()) {}
    QString ModuleId() const override { return m_dictionary->Id; }
    void Clear() override { m_dictionary->Clear(); }
    int AddTopic(const QString& subject, const QByteArray& content) override
    {
        return m_dictionary->AddTopic(subject, content);
    }

private:
    std::shared_ptr<TMemDictionary> m_dictionary;
};

} // namespace

namespace RvBibleUtil {

void EnsureFootnoteDictionary()
{
    if (!RenderHooks::CreateFootnoteDictionary)
        RenderHooks::CreateFootnoteDictionary = [] { return std::make_unique<TMemFootnotes>(); };
}

} // namespace RvBibleUtil
