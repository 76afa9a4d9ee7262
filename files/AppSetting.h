#pragma once
// The settings that live across runs: the document file opened last, the
// folders the output commands start in, and two display switches. Stored in
// "setting.json" in the program folder; a missing or damaged file gives the
// defaults.

#include <string>

class CAppSetting {
public:
    int fileversion = 1;
    std::string path_prjfile;         // full path of the document file opened last
    std::string path_output_excel;    // folder of the last quantity workbook
    std::string path_output_pilepos;  // folder of the last pile-coordinate CSV
    std::string path_output_cad;      // folder of the last CAD file
    bool show_sakukou_dim = true;     // dimensions of the placement drawing
    bool show_scaffold = true;        // scaffolds and their areas

    CAppSetting() { SetDefaults(); }

    // Empty paths and both switches on; the version stays.
    void SetDefaults();
    bool Save() const;
    // The defaults, then the file; false, with the defaults, when it cannot be read.
    bool Load();
};
