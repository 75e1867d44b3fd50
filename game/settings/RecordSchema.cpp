/*
 * Renders a record schema as Markdown: the schema and those nested in it are gathered depth first
 * into a flat list, then each gets a heading, its meaning and a table of its fields.
 */
#include "game/settings/RecordSchema.h"

#include <algorithm>

namespace chowline {

namespace {

// A table cell: pipes would end the cell, line breaks the row.
std::string Cell(std::string text) {
    std::string out;
    for (char c : text) {
        // For example, "a|b" becomes "a\|b" and stays in one column.
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

}  // namespace

void SchemaDoc::Collect(std::vector<const SchemaDoc*>& out) const {
    // Compared by address, so a record reached through two fields is listed once and a cycle of
    // records ends.
    if (std::find(out.begin(), out.end(), this) != out.end()) return;
    out.push_back(this);
    for (const FieldDoc& f : _docs)
        if (f.record) f.record->Collect(out);
}

std::string SchemaDoc::Markdown(const std::string& heading) const {
    std::vector<const SchemaDoc*> records;
    Collect(records);
    std::string out;
    for (const SchemaDoc* r : records) {
        out += heading + " `" + r->title() + "`\n\n" + r->meaning() + "\n\n";
        // Without fields, only the heading and meaning are written.
        if (r->fields().empty()) continue;
        out += "| field | type | allowed | default | meaning |\n|---|---|---|---|---|\n";
        for (const FieldDoc& f : r->fields())
            out += "| `" + f.name + "` | " + Cell(f.type) + " | " + Cell(f.allowed) + " | " +
                   Cell(f.required ? "required" : f.fallback) + " | " + Cell(f.meaning) + " |\n";
        out += "\n";
    }
    return out;
}

}  // namespace chowline
