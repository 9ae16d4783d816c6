/*
 * Wraps and unwraps image bytes behind a seven-byte header; since 255 - (255 - b) is b, one
 * complement serves both directions.
 */
#include "assets/common/GameTextureFile.h"

#include "assets/common/ImageFile.h"

std::vector<uint8_t> EncodeGameTexture(const std::vector<uint8_t>& imageFile)
{
    std::vector<uint8_t> out;
    out.reserve(imageFile.size() + 7);
    const uint32_t kind = uint32_t(kGameTextureKind);
    // Low byte first on any machine: 0xAEE is stored as EE 0A 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(kind >> (8 * i)));
    out.push_back('T');
    out.push_back('B');
    out.push_back('N');
    for (uint8_t b : imageFile)
        out.push_back(uint8_t(255 - b));
    return out;
}

bool DecodeGameTexture(const std::vector<uint8_t>& file, std::vector<uint8_t>& imageFile)
{
    if (file.size() < 7)
        return false;
    const uint32_t kind
        = uint32_t(file[0]) | uint32_t(file[1]) << 8 | uint32_t(file[2]) << 16 | uint32_t(file[3]) << 24;
    if (kind != uint32_t(kGameTextureKind) || file[4] != 'T' || file[5] != 'B' || file[6] != 'N')
        return false;
    // Reached only after the header has matched, so a failed decode leaves imageFile as it was.
    imageFile.clear();
    imageFile.reserve(file.size() - 7);
    for (size_t i = 7; i < file.size(); ++i)
        imageFile.push_back(uint8_t(255 - file[i]));
    return true;
}

bool WriteGameTextureFile(const std::string& path, const uint32_t* argb, int width, int height)
{
    std::vector<uint8_t> tga = EncodeTga(argb, width, height, true);
    // An empty result means a null pointer or a side outside 1 to 65535; no file is touched then.
    if (tga.empty())
        return false;
    return WriteWholeFile(path, EncodeGameTexture(tga));
}
