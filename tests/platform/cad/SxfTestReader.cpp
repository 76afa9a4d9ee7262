/*
 * Parses the bytes of an .sfc or .p21 file into structures that tests can query, and checks the
 * framing strictly on the way. ReadSfc walks from one feature comment to the next, while ReadP21
 * hands its position to a StepParser once per instance. The first mismatch fills the error field
 * and ends the reading, with what was read so far kept, so callers check error before they trust
 * the lists. The query methods return pointers into the file object, which must outlive them.
 */
#include "tests/platform/cad/SxfTestReader.h"

#include <cstdlib>
#include <functional>

#include "util/TextUtil.h"
#include "platform/cad/CadText.h"

namespace sxf_test {

namespace {

// Lead bytes of two-byte CP932 characters. The gap from 0xA0 to 0xDF holds the half-width
// katakana, which take one byte.
bool Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

std::vector<const SfcFeature*> SfcFile::All(const std::string& name) const
{
    std::vector<const SfcFeature*> found;
    for (const SfcFeature& f : features)
        if (f.name == name)
            found.push_back(&f);
    return found;
}

// Arguments: '...' numbers and lists, \'...\' strings (CP932, double bytes skipped).
static bool ParseArgs(const std::string& s, size_t& i, SfcFeature& f)
{
    // On entry i is just behind the opening parenthesis, on success it is at the closing one. The
    // text '1',\'ab\') gives the arguments "1" and "ab" with quotedString false and true. A
    // parenthesis inside quotes does not end the loop, because a quoted argument is consumed
    // whole.
    while (i < s.size() && s[i] != ')') {
        if (s.compare(i, 2, "\\'") == 0) {
            i += 2;
            std::string raw;
            while (i < s.size() && s.compare(i, 2, "\\'") != 0) {
                // The second byte can be 0x5C, the backslash: 表 is 95 5C. Read alone, that byte
                // and a following quote would pass for the end of the string.
                if (Lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
                    raw.append(s, i, 2);
                    i += 2;
                } else {
                    raw += s[i++];
                }
            }
            if (i >= s.size())
                return false;
            i += 2;
            f.args.push_back(AnsiToUtf8(raw));
            f.quotedString.push_back(true);
        } else if (s[i] == '\'') {
            // Plain arguments have no escapes, so the next quote ends them. A list such as
            // '(2,0.5)' stays one argument, commas included, for SfcList to split.
            const size_t end = s.find('\'', i + 1);
            if (end == std::string::npos)
                return false;
            f.args.push_back(s.substr(i + 1, end - i - 1));
            f.quotedString.push_back(false);
            i = end + 1;
        } else {
            return false;
        }
        if (i < s.size() && s[i] == ',')
            ++i;
    }
    return i < s.size();
}

SfcFile ReadSfc(const std::string& bytes)
{
    SfcFile file;
    const size_t data = bytes.find("\r\nDATA;\r\n");
    if (bytes.rfind("ISO-10303-21;\r\n", 0) != 0 || data == std::string::npos) {
        file.error = "no ISO 10303-21 header";
        return file;
    }
    // The last header line ends at the line break where the DATA marker begins, so end equals data
    // there and the loop stops before DATA itself.
    for (size_t at = 0; at < data;) {
        const size_t end = bytes.find("\r\n", at);
        file.headerLines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    // The marker is nine bytes long with its two line breaks. From here on i moves only past text
    // that matched, so it never exceeds the size and compare cannot throw.
    size_t i = data + 9;
    while (true) {
        if (bytes.compare(i, 7, "ENDSEC;") == 0) {
            // The comparison runs to the last byte, so anything after the end marker is an error
            // as well.
            if (bytes.substr(i) != "ENDSEC;\r\nEND-ISO-10303-21;\r\n")
                file.error = "no end of file";
            break;
        }
        if (bytes.compare(i, 7, "/*SXF\r\n") != 0) {
            file.error = "expected a feature comment at byte " + std::to_string(i);
            return file;
        }
        i += 7;
        SfcFeature f;
        if (bytes[i] != '#') {
            file.error = "no instance id";
            return file;
        }
        f.id = std::atoi(bytes.c_str() + i + 1);
        const size_t eq = bytes.find(" = ", i);
        const size_t open = bytes.find('(', eq);
        f.name = bytes.substr(eq + 3, open - eq - 3);
        size_t k = open + 1;
        // ParseArgs leaves k at the closing parenthesis, the first of the ten bytes compared here.
        if (!ParseArgs(bytes, k, f) || bytes.compare(k, 10, ")\r\nSXF*/\r\n") != 0) {
            file.error = "bad feature #" + std::to_string(f.id);
            return file;
        }
        i = k + 10;
        file.features.push_back(std::move(f));
    }
    return file;
}

// Text without parentheses gives an empty list, and a field that is no number is dropped.
// Comparing the whole vector therefore also catches a damaged field, through the wrong length.
std::vector<double> SfcList(const std::string& arg)
{
    std::vector<double> values;
    if (arg.size() < 2 || arg.front() != '(' || arg.back() != ')')
        return values;
    for (const std::string& field : SplitString(arg.substr(1, arg.size() - 2), ",")) {
        double v = 0;
        if (ParseDouble(field, v))
            values.push_back(v);
    }
    return values;
}

double SfcNumber(const std::string& arg)
{
    double v = 0;
    // The fallback is far from any coordinate on a sheet, so text that is no number fails a
    // comparison instead of passing as 0.
    return ParseDouble(arg, v) ? v : -1e300;
}

// ---- .p21

const StepPart* StepInstance::Part(const std::string& name) const
{
    for (const StepPart& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::vector<const StepInstance*> StepFile::All(const std::string& partName) const
{
    std::vector<const StepInstance*> found;
    // Follows the order of the file; the map alone would give ascending ids. Tests that compare
    // layers or texts as a list depend on this.
    for (int id : order)
        if (instances.at(id).Part(partName))
            found.push_back(&instances.at(id));
    return found;
}

std::vector<int> StepFile::DanglingReferences() const
{
    std::vector<int> missing;
    // A std::function, because the lambda calls itself for the items of lists and typed values. It
    // runs on the complete file, so a reference to a later instance counts as good. A missing id
    // is listed once per use.
    std::function<void(const StepValue&)> visit = [&](const StepValue& v) {
        if (v.kind == StepValue::Ref && !instances.count(v.ref))
            missing.push_back(v.ref);
        for (const StepValue& item : v.items)
            visit(item);
    };
    for (const auto& [id, instance] : instances)
        for (const StepPart& p : instance.parts)
            for (const StepValue& v : p.args)
                visit(v);
    return missing;
}

namespace {

// Recursive descent over one text with a shared cursor i_, which a successful method leaves just
// behind what it read. Items and Value call each other, so lists may nest. The parser keeps only a
// reference, so the text must outlive it.
class StepParser {
public:
    explicit StepParser(const std::string& s) : s_(s) {}

    // Writes i back only on success, so ReadP21 can name the byte where the bad instance starts.
    bool Instance(size_t& i, StepInstance& out)
    {
        i_ = i;
        if (s_[i_] != '#')
            return false;
        out.id = std::atoi(s_.c_str() + i_ + 1);
        while (i_ < s_.size() && s_[i_] != '=')
            ++i_;
        ++i_;
        // A complex instance wraps several parts, as in #5=(A(1)B());, and gets one StepPart for
        // each. A simple one has a single part without the outer parentheses.
        if (s_[i_] == '(') {
            ++i_;
            while (s_[i_] != ')') {
                StepPart part;
                if (!Part(part))
                    return false;
                out.parts.push_back(std::move(part));
            }
            ++i_;
        } else {
            StepPart part;
            if (!Part(part))
                return false;
            out.parts.push_back(std::move(part));
        }
        if (s_.compare(i_, 3, ";\r\n") != 0)
            return false;
        i = i_ + 3;
        return true;
    }

private:
    bool Part(StepPart& part)
    {
        const size_t open = s_.find('(', i_);
        if (open == std::string::npos)
            return false;
        part.name = s_.substr(i_, open - i_);
        i_ = open + 1;
        return Items(part.args);
    }

    // Reads values up to and including the closing parenthesis.
    bool Items(std::vector<StepValue>& items)
    {
        while (i_ < s_.size() && s_[i_] != ')') {
            StepValue v;
            if (!Value(v))
                return false;
            items.push_back(std::move(v));
            if (s_[i_] == ',')
                ++i_;
        }
        if (i_ >= s_.size())
            return false;
        ++i_;
        return true;
    }

    bool Value(StepValue& v)
    {
        const char c = s_[i_];
        // Both marks leave the kind at Null but still take a place in the list, so later arguments
        // keep their index.
        if (c == '$' || c == '*') {
            ++i_;
            return true;
        }
        if (c == '#') {
            v.kind = StepValue::Ref;
            v.ref = std::atoi(s_.c_str() + i_ + 1);
            ++i_;
            while (std::isdigit(static_cast<unsigned char>(s_[i_])))
                ++i_;
            return true;
        }
        if (c == '\'') {
            v.kind = StepValue::String;
            return String(v.text);
        }
        if (c == '.') {
            const size_t end = s_.find('.', i_ + 1);
            v.kind = StepValue::Enum;
            v.text = s_.substr(i_ + 1, end - i_ - 1);
            i_ = end + 1;
            return true;
        }
        if (c == '(') {
            v.kind = StepValue::List;
            ++i_;
            return Items(v.items);
        }
        // A typed value such as NAME(2.5) keeps NAME in text and 2.5 as its one item.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            v.kind = StepValue::Typed;
            const size_t open = s_.find('(', i_);
            v.text = s_.substr(i_, open - i_);
            i_ = open + 1;
            return Items(v.items);
        }
        size_t end = i_;
        while (end < s_.size() && std::string("+-.0123456789Ee").find(s_[end]) != std::string::npos)
            ++end;
        v.kind = StepValue::Number;
        if (!ParseDouble(s_.substr(i_, end - i_), v.number))
            return false;
        i_ = end;
        return true;
    }

    bool String(std::string& out)
    {
        ++i_;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\'') {
                // A doubled quote stands for one quote, a single one ends the string, so the next
                // character has to be looked at first.
                if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
                    out += '\'';
                    i_ += 2;
                    continue;
                }
                ++i_;
                return true;
            }
            if (c == '\\' && s_.compare(i_, 4, "\\X2\\") == 0) {
                i_ += 4;
                std::u16string units;
                while (s_.compare(i_, 4, "\\X0\\") != 0) {
                    if (i_ + 4 > s_.size())
                        return false;
                    units += static_cast<char16_t>(std::strtoul(s_.substr(i_, 4).c_str(), nullptr, 16));
                    i_ += 4;
                }
                i_ += 4;
                AppendUtf16(out, units);
                continue;
            }
            if (c == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\\') {
                out += '\\';
                i_ += 2;
                continue;
            }
            out += c;
            ++i_;
        }
        return false;
    }

    static void AppendUtf16(std::string& out, const std::u16string& units)
    {
        for (size_t k = 0; k < units.size(); ++k) {
            char32_t cp = units[k];
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The ++k consumes the second half.
            if (cp >= 0xD800 && cp < 0xDC00 && k + 1 < units.size())
                cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++k] - 0xDC00);
            AppendUtf8(out, cp);
        }
    }

    const std::string& s_;
    size_t i_ = 0;
};

}  // namespace

StepFile ReadP21(const std::string& bytes)
{
    StepFile file;
    const size_t data = bytes.find("\r\nDATA;\r\n");
    if (bytes.rfind("ISO-10303-21;\r\n", 0) != 0 || data == std::string::npos) {
        file.error = "no ISO 10303-21 header";
        return file;
    }
    file.header = bytes.substr(0, data);
    for (unsigned char c : bytes)
        if (c >= 0x80) {
            file.error = "a byte outside ASCII";
            return file;
        }
    size_t i = data + 9;
    StepParser parser(bytes);
    while (bytes.compare(i, 7, "ENDSEC;") != 0) {
        StepInstance instance;
        if (!parser.Instance(i, instance)) {
            file.error = "bad instance at byte " + std::to_string(i);
            return file;
        }
        // Without this check, the second instance would silently replace the first in the map.
        if (file.instances.count(instance.id)) {
            file.error = "instance #" + std::to_string(instance.id) + " twice";
            return file;
        }
        // Every id in order is also a key of instances, which lets StepFile::All use at() without
        // a test.
        file.order.push_back(instance.id);
        file.instances[instance.id] = std::move(instance);
    }
    if (bytes.substr(i) != "ENDSEC;\r\nEND-ISO-10303-21;\r\n")
        file.error = "no end of file";
    return file;
}

}  // namespace sxf_test
