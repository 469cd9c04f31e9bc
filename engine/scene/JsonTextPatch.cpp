/*
 * Turns the difference between two JSON values into text edits and applies them to the original
 * text. Patch walks the span tree and both values together, going down into objects and lists
 * while both sides keep that type, and records replacements, cuts and insertions as byte ranges of
 * the original. Nothing is rewritten during the walk, so the spans' offsets stay good throughout.
 * Result then sorts the edits and copies the text through them in one pass, so it must come after
 * Patch.
 */
#include "engine/scene/JsonTextPatch.h"

#include <algorithm>
#include <vector>

namespace bb {

namespace {
using ojson = nlohmann::ordered_json;

// The original bytes [begin, end) give way to text: begin == end inserts, an empty text cuts.
struct Edit {
    size_t begin, end;
    std::string text;
    size_t order;
};

class Patcher {
public:
    explicit Patcher(std::string_view text) : t_(text) {
        // One CRLF anywhere in the text is enough for new lines to be written with CRLF.
        eol_ = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    }

    void Patch(const JsonSpan& s, const ojson& before, const ojson& after) {
        // Equal values keep their spelling. Numbers compare by value, so a 1.0 in the file stays
        // when after holds the integer 1.
        if (before == after) return;
        if (s.kind == JsonSpan::Kind::Object && before.is_object() && after.is_object())
            return PatchObject(s, before, after);
        if (s.kind == JsonSpan::Kind::Array && before.is_array() && after.is_array())
            return PatchArray(s, before, after);
        // Scalars and changed types are written anew as a whole, over several lines only if the
        // old text was. A scalar holds no line break, so an object put in its place goes on one
        // line.
        const bool block = Contains(s.begin, s.end, '\n');
        Add(s.begin, s.end, Write(after, LineIndent(s.begin), UnitNear(s), block));
    }

    std::string Result() {
        // At one position the shorter range comes first, so an insertion is written before a cut
        // that starts there. Turning {"a":1,"b":2} into {"a":1,"c":3} cuts b and inserts c, both
        // from the end of a's value, and gives {"a":1, "c": 3}.
        std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
            return a.begin != b.begin ? a.begin < b.begin : a.end != b.end ? a.end < b.end : a.order < b.order;
        });
        std::string out;
        out.reserve(t_.size());
        size_t pos = 0;
        for (const Edit& e : edits_) {
            if (e.begin < pos) continue;  // cannot happen with the ranges made here; never writes twice
            out.append(t_.substr(pos, e.begin - pos));
            out += e.text;
            pos = e.end;
        }
        out.append(t_.substr(pos));
        return out;
    }

private:
    // A member begins at its key, so that a cut takes the key along with the value.
    static size_t Start(const JsonSpan& c, bool object) { return object ? c.keyBegin : c.begin; }

    void Add(size_t begin, size_t end, std::string text) { edits_.push_back({begin, end, std::move(text), order_++}); }

    bool Contains(size_t begin, size_t end, char c) const {
        return t_.substr(begin, end - begin).find(c) != std::string_view::npos;
    }

    // The leading white space of the line that pos lies on.
    std::string LineIndent(size_t pos) const {
        size_t line = t_.rfind('\n', pos == 0 ? 0 : pos - 1);
        line = line == std::string_view::npos ? 0 : line + 1;
        if (pos == 0) line = 0;
        size_t k = line;
        while (k < t_.size() && (t_[k] == ' ' || t_[k] == '\t')) ++k;
        return std::string(t_.substr(line, k - line));
    }

    // One step of indentation as the container's children are set in from it.
    std::string UnitNear(const JsonSpan& s) const {
        // The first child set in deeper than the container's line decides: 2 spaces outside and 6
        // inside give a step of 4. Children on the container's own line tell nothing and are
        // passed over.
        for (const JsonSpan& c : s.children) {
            const size_t at = Start(c, s.kind == JsonSpan::Kind::Object);
            const std::string outer = LineIndent(s.begin), inner = LineIndent(at);
            if (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0)
                return inner.substr(outer.size());
        }
        return unit_;
    }

    // Values as an author sets them out: scalars and lists of scalars on one
    // line, nested objects one member a line when the siblings are set out so.
    std::string Write(const ojson& v, const std::string& indent, const std::string& unit, bool block) const {
        if (v.is_object()) {
            if (v.empty()) return "{}";
            std::string out = "{";
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ",";
                out += block ? eol_ + indent + unit : (first ? "" : " ");
                out += ojson(it.key()).dump() + ": " + Write(it.value(), indent + unit, unit, block);
                first = false;
            }
            return out + (block ? eol_ + indent : "") + "}";
        }
        if (v.is_array()) {
            if (v.empty()) return "[]";
            const bool flat = std::all_of(v.begin(), v.end(), [](const ojson& e) { return e.is_primitive(); });
            // A list of scalars stays on one line even in block form; a list that holds an object
            // or a list gets a line for each item.
            const bool lines = block && !flat;
            std::string out = "[";
            bool first = true;
            for (const ojson& e : v) {
                if (!first) out += ",";
                out += lines ? eol_ + indent + unit : (first ? "" : " ");
                out += Write(e, indent + unit, unit, lines);
                first = false;
            }
            return out + (lines ? eol_ + indent : "") + "]";
        }
        // Bytes that are not valid UTF-8 become the replacement character, where dump would by
        // default throw.
        return v.dump(-1, ' ', false, ojson::error_handler_t::replace);
    }

    // How a new child of s is set out: the separator before it and whether it is written in block form.
    struct Layout {
        std::string sep;
        std::string indent, unit;
        bool block = false;
    };
    Layout LayoutOf(const JsonSpan& s, bool object) const {
        Layout l;
        l.unit = UnitNear(s);
        if (s.children.empty()) {
            l.sep = " ";
            l.indent = LineIndent(s.begin) + l.unit;
            return l;
        }
        const size_t first = Start(s.children.front(), object);
        // The spans describe the original text, so children about to be cut still show the layout.
        // A line break before the first child means one child a line.
        const bool lines = Contains(s.begin, first, '\n');
        l.indent = LineIndent(first);
        l.sep = lines ? eol_ + l.indent : " ";
        l.block = Contains(s.children.back().begin, s.children.back().end, '\n');
        return l;
    }

    // Cuts out the children of s marked gone, each with the comma that joined it.
    void Remove(const JsonSpan& s, const std::vector<bool>& gone, bool object) {
        const size_t n = s.children.size();
        size_t firstKept = n;
        for (size_t i = 0; i < n; ++i)
            if (!gone[i]) {
                firstKept = i;
                break;
            }
        // None is kept, or there were none. One cut takes all the children with the commas between
        // them and leaves the brackets.
        if (firstKept == n) {
            if (n > 0) Add(Start(s.children[0], object), s.children[n - 1].end, "");
            return;
        }
        // The ones ahead of the first kept go up to it; each later one takes the comma in front of it.
        if (firstKept > 0) Add(Start(s.children[0], object), Start(s.children[firstKept], object), "");
        // Dropping 2 from [1, 2, 3] cuts ", 2" and leaves [1, 3]. Neighbouring cuts touch but do
        // not overlap.
        for (size_t i = firstKept + 1; i < n; ++i)
            if (gone[i]) Add(s.children[i - 1].end, s.children[i].end, "");
    }

    void PatchObject(const JsonSpan& s, const ojson& before, const ojson& after) {
        const size_t n = s.children.size();
        std::vector<bool> gone(n, false);
        size_t lastKept = n;
        for (size_t i = 0; i < n; ++i) {
            // Members are matched by key, so a mere change of order makes no edit.
            gone[i] = !after.contains(s.children[i].key);
            if (!gone[i]) lastKept = i;
        }
        Remove(s, gone, true);
        const Layout l = LayoutOf(s, true);
        size_t firstKept = 0;
        while (firstKept < n && gone[firstKept]) ++firstKept;
        std::string added;
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (before.contains(it.key())) {
                if (const JsonSpan* c = s.Member(it.key())) Patch(*c, before[it.key()], it.value());
                continue;
            }
            const std::string member = ojson(it.key()).dump() + ": " + Write(it.value(), l.indent, l.unit, l.block);
            if (it.key() == "id" && firstKept < n) {
                // An id goes first, where authors look for it.
                Add(s.children[firstKept].keyBegin, s.children[firstKept].keyBegin, member + "," + l.sep);
                continue;
            }
            // The comma is left out only for the first new member when no old one stays in front
            // of it.
            added += (lastKept == n && added.empty()) ? member : "," + l.sep + member;
        }
        if (added.empty()) return;
        // New members follow the last one kept. With all of them cut they go where the first
        // began; in an empty object, right after the brace.
        if (lastKept != n)
            Add(s.children[lastKept].end, s.children[lastKept].end, added);
        else if (n > 0)
            Add(s.children[0].keyBegin, s.children[0].keyBegin, added);
        else
            Add(s.begin + 1, s.begin + 1, added);
    }

    void PatchArray(const JsonSpan& s, const ojson& before, const ojson& after) {
        // How far ahead a match is sought, which bounds the comparisons made at each step; a match
        // farther off is not seen.
        constexpr size_t kLook = 32;
        const size_t nb = before.size(), na = after.size();
        if (s.children.size() != nb) {  // cannot happen for a scanned text of before; write it whole
            Add(s.begin, s.end, Write(after, LineIndent(s.begin), UnitNear(s), Contains(s.begin, s.end, '\n')));
            return;
        }
        std::vector<bool> gone(nb, false);
        // Inserted items, by the number of before's items they follow.
        std::vector<std::vector<size_t>> inserts(nb + 1);
        size_t i = 0, j = 0;
        // Each turn matches, cuts, inserts or patches, and moves i or j on, so the walk ends.
        while (i < nb || j < na) {
            if (i < nb && j < na && before[i] == after[j]) {
                ++i, ++j;
            } else if (i == nb) {
                inserts[i].push_back(j++);
            } else if (j == na) {
                gone[i++] = true;
            } else {
                // Look for after[j] later in before: from [1, 2, 3] to [1, 3], the 3 is found one
                // past the 2, so 2 is cut and the 3s then match.
                size_t skip = 0;
                for (size_t k = 1; k <= kLook && i + k < nb && !skip; ++k)
                    if (before[i + k] == after[j]) skip = k;
                if (skip) {
                    while (skip--) gone[i++] = true;
                    continue;
                }
                // Then the other way: from [1, 3] to [1, 2, 3], the 3 is found one further on in
                // after, so 2 is inserted behind the first item.
                size_t ahead = 0;
                for (size_t k = 1; k <= kLook && j + k < na && !ahead; ++k)
                    if (after[j + k] == before[i]) ahead = k;
                if (ahead) {
                    while (ahead--) inserts[i].push_back(j++);
                    continue;
                }
                // Found on neither side, so it counts as the same item changed in place, and only
                // its differing parts are edited.
                Patch(s.children[i], before[i], after[j]);
                ++i, ++j;
            }
        }
        Remove(s, gone, false);
        const Layout l = LayoutOf(s, false);
        for (size_t at = 0; at <= nb; ++at) {
            if (inserts[at].empty()) continue;
            std::string text;
            for (size_t k : inserts[at]) {
                const std::string item = Write(after[k], l.indent, l.unit, l.block);
                // Behind an item each new one brings its comma, as ", 7, 8"; at the front the
                // first goes without, as "7, 8".
                text += text.empty() && at == 0 ? item : "," + l.sep + item;
            }
            if (at > 0) {
                Add(s.children[at - 1].end, s.children[at - 1].end, text);
            } else if (nb > 0) {
                // Ahead of the first item: it follows with its own separator, unless it is cut out too.
                const bool firstGone = gone[0];
                size_t kept = 0;
                while (kept < nb && gone[kept]) ++kept;
                Add(s.children[0].begin, s.children[0].begin, kept < nb || !firstGone ? text + "," + l.sep : text);
            } else {
                Add(s.begin + 1, s.begin + 1, text);
            }
        }
    }

    std::string_view t_;
    std::string eol_;
    std::string unit_ = "  ";
    std::vector<Edit> edits_;
    size_t order_ = 0;
};

}  // namespace

std::string JsonTextPatch::Apply(std::string_view text, const JsonSpan& spans, const ojson& before,
                                 const ojson& after) {
    Patcher p(text);
    // The spans must come from this same text and before must be its value, as the offsets are
    // used unchecked.
    p.Patch(spans, before, after);
    return p.Result();
}

}  // namespace bb
