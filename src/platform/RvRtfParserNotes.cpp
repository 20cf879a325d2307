// Footnotes and endnotes of the RTF reader.
#include "RvRtfParser.h"

using namespace RvRtfDetail;

// A note's group is read into a part of its own; at its end the part becomes a note
// item of the text around it. A note inside a note is skipped: no writer makes one.
void RvRtfParser::StartNote()
{
    Note n;
    n.part = std::make_unique<RvPart>();
    n.builder = std::make_unique<RvRtfBuilder>(*n.part, [this] { return CurrentTextStyle(); },
                                               [this] { return CurrentParaStyle(); });
    n.depth = m_depth;
    n.paraNative = m_paraNative;
    n.itemStyle = m_itemStyle;
    m_note = std::move(n);
    m_b = m_note->builder.get();
    // The note's paragraphs are its own: nothing of a table around the mark applies.
    m_st.p = ParaProps();
    m_paraNative = -1;
    m_itemStyle = -1;
    m_charDirty = true;
}

void RvRtfParser::FinishNote()
{
    Note n = std::move(*m_note);
    m_note.reset();
    n.builder->Finish();
    m_b = &m_builder;
    m_paraNative = n.paraNative;
    m_itemStyle = n.itemStyle;
    m_charDirty = true;
    RvItem item;
    item.styleNo = n.endnote ? RvItemEndnote : RvItemFootnote;
    n.part->AdoptTables();
    item.note = std::move(n.part);
    m_b->EnsureLevel(Level());
    m_b->AddObject(std::move(item));
}
