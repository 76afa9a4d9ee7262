#pragma once
// Readers of our own for the two SXF files, for the tests only (no SXF
// checker runs on Linux). They take the files apart as a receiving CAD would:
// the .sfc feature comments with CP932 strings, and the STEP instances of
// the .p21 with their references and \X2\ strings.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sxf_test {

// ---- .sfc

struct SfcFeature {
    int id = 0;
    std::string name;
    std::vector<std::string> args;  // strings decoded to UTF-8, numbers and lists as written
    std::vector<bool> quotedString;
};

struct SfcFile {
    std::vector<std::string> headerLines;
    std::vector<SfcFeature> features;
    std::string error;  // empty when the whole file parsed

    std::vector<const SfcFeature*> All(const std::string& name) const;
};

SfcFile ReadSfc(const std::string& bytes);
std::vector<double> SfcList(const std::string& arg);  // "(1,2.5)" -> {1, 2.5}
double SfcNumber(const std::string& arg);

// ---- .p21

struct StepValue {
    enum Kind { Null, Ref, Number, String, Enum, List, Typed } kind = Null;
    int ref = 0;
    double number = 0;
    std::string text;  // string (UTF-8), enum name or typed name
    std::vector<StepValue> items;
};

struct StepPart {
    std::string name;
    std::vector<StepValue> args;
};

struct StepInstance {
    int id = 0;
    std::vector<StepPart> parts;  // one for a simple instance
    const StepPart* Part(const std::string& name) const;
};

struct StepFile {
    std::string header;
    std::map<int, StepInstance> instances;
    std::vector<int> order;
    std::string error;

    std::vector<const StepInstance*> All(const std::string& partName) const;
    // References that point at no instance; empty in a sound file.
    std::vector<int> DanglingReferences() const;
};

StepFile ReadP21(const std::string& bytes);

}  // namespace sxf_test
