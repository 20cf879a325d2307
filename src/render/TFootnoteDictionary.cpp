// Footnotes shown as popup links (placement 0) live as topics of an in-memory dictionary
// that the link scheme reaches by the dictionary's id.
#include "TFootnoteDictionary.h"

#include "TMemDictionary.h"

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

std::unique_ptr<TFootnoteDictionary> MakeMemoryFootnotes()
{
    return std::make_unique<TMemFootnotes>();
}
