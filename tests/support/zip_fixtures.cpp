/*
 * Builds ZIP files by handing short scripts to python3 and passing the entries as command-line
 * arguments. The plain writer sends names and contents as text; the crafted one sends bytes as
 * hex, because an argument cannot hold a NUL byte, and overrides how zipfile encodes names. The
 * remaining code builds an extra field for crafted entries and checks for programs.
 */
#include "support/zip_fixtures.h"

#include <zlib.h>

#include "support/scratch_volume.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

bool run_python(const std::string& script, const std::vector<std::string>& args) {
    // With -c, sys.argv[0] is "-c" itself, so the first of `args` is sys.argv[1].
    std::vector<std::string> argv = {"python3", "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_argv(argv) == 0;
}

bool write_zip(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& entries) {
    // Pairs are flattened to name, content, name, content after the path, which is why the script
    // steps by 2.
    std::vector<std::string> args = {path};
    for (const auto& [name, content] : entries) {
        args.push_back(name);
        args.push_back(content);
    }
    return run_python(
        "import sys, zipfile\n"
        "a = sys.argv[2:]\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for i in range(0, len(a), 2): z.writestr(a[i], a[i + 1])\n",
        args);
}

namespace {

std::string hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // Unsigned bytes keep the shift from going negative: 0xe9 gives 14 and 9, so "e9".
    for (const unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Lowest byte first, as ZIP stores numbers: le(0x7075, 2) gives the bytes 75 70.
std::string le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

}  // namespace

bool write_crafted_zip(const std::string& path, const std::vector<CraftedZipEntry>& entries) {
    std::vector<std::string> args = {path};
    for (const CraftedZipEntry& e : entries) {
        // Six arguments per entry, in the order the script reads them at offsets 0 to 5; a new
        // field must change both sides and the step. Latin-1 maps each byte to one character, so
        // any raw name decodes, and the override then writes the original bytes with the flag as
        // asked.
        args.insert(args.end(), {hex(e.raw_name), hex(e.content), std::to_string(e.host),
                                 std::to_string(e.external_attributes), e.utf8_flag ? "1" : "0",
                                 hex(e.extra)});
    }
    return run_python(
        "import sys, zipfile\n"
        "class Info(zipfile.ZipInfo):\n"
        "    __slots__ = ('raw', 'utf8')\n"
        "    def _encodeFilenameFlags(self):\n"
        "        return self.raw, self.flag_bits | (0x800 if self.utf8 else 0)\n"
        "a = sys.argv[2:]\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for i in range(0, len(a), 6):\n"
        "        raw = bytes.fromhex(a[i])\n"
        "        info = Info(raw.decode('latin-1'))\n"
        "        info.raw, info.utf8 = raw, a[i + 4] == '1'\n"
        "        info.create_system, info.external_attr = int(a[i + 2]), int(a[i + 3])\n"
        "        info.extra = bytes.fromhex(a[i + 5])\n"
        "        info.compress_type = zipfile.ZIP_DEFLATED\n"
        "        z.writestr(info, bytes.fromhex(a[i + 1]))\n",
        args);
}

std::string unicode_path_extra(const std::string& crc_of, const std::string& utf8_name) {
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(crc_of.data()),
                            static_cast<uInt>(crc_of.size()));
    // A version byte, the CRC in 4 bytes, then the name: a 3-byte name makes a body of 8, the size
    // written in the header.
    const std::string body = std::string(1, '\x01') + le(static_cast<uint32_t>(crc), 4) + utf8_name;
    return le(0x7075, 2) + le(static_cast<uint32_t>(body.size()), 2) + body;
}

bool have_program(const std::string& name) {
    // The name becomes part of the shell command, so it has to be a plain word.
    return run_argv({"sh", "-c", "command -v " + name}) == 0;
}

}  // namespace tovimar::testing
