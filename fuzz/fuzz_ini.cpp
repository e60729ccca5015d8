// Settings files can be edited by hand: reading any bytes, and writing into them,
// must keep working and keep what was written.

#include "errors.h"
#include "ini_file.h"
#include "placement.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string scratchPath()
{
    // Memory-backed where possible: every write is synced to the disk.
    const std::string folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    return folder + "/velaria-fuzz-ini-" + std::to_string(::getpid()) + ".INI";
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = scratchPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    IniFile ini(path);
    const std::string placement = ini.ReadString("Generale", "Posizione", "Default");
    try {
        PlacementRec window;
        window.Width = 400;
        window.Height = 300;
        RestorePlacement(placement, window, 1024, 768, 1);
    } catch (const EConvertError&) { }
    (void)ini.ReadInteger("Impostazioni", "Effetto", 3);
    (void)ini.ReadBool("Impostazioni", "Riproduci musica", true);
    (void)ini.SectionExists("Setup");
    (void)ini.ValueExists("Impostazioni", "Sfondo");

    // Writing one value changes that value only.
    const std::string before = ini.ReadString("Impostazioni", "Sfondo", "<none>");
    ini.WriteString("Generale", "Posizione", "0 120 200 324 421");
    check(ini.ReadString("generale", "POSIZIONE", "") == "0 120 200 324 421");
    check(ini.ReadString("Impostazioni", "Sfondo", "<none>") == before);
    // What is saved reads back the same from the file.
    ini.UpdateFile();
    const IniFile saved(path);
    check(saved.ReadString("generale", "POSIZIONE", "") == "0 120 200 324 421");
    check(saved.ReadString("Impostazioni", "Sfondo", "<none>") == before);
    std::remove(path.c_str());
    return 0;
}
