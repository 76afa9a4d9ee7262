// The ".lmv" reader on arbitrary bytes: it must refuse or read, never crash,
// and what it reads must save and read back the same. What it reads is any
// drawing the control can hold, so it goes through the other writers too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/cad/DwgWriter.h"
#include "platform/cad/DxfWriter.h"
#include "platform/cad/LmvFile.h"
#include "platform/cad/SxfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    cad::CadDrawing drawing;
    if (!cad::ReadLmv(text, drawing))
        return 0;
    cad::CadDrawing again;
    if (!cad::ReadLmv(cad::WriteLmv(drawing), again) || !(again == drawing))
        std::abort();
    std::string out = cad::WriteDxf(drawing);
    out = cad::WriteDwg(drawing);
    cad::WriteSfc(drawing, "fuzz.sfc", out);
    cad::WriteP21(drawing, "fuzz.p21", out);
    return 0;
}
