/*
 * Maps a path to a kind by its extension, and a kind to the check that runs on the bytes.
 * BitmapFont has no extension of its own, so a caller that wants the font check must pass that
 * kind to checkData itself.
 */
#include "corvane/data/DataChecks.h"

#include <algorithm>
#include <cctype>

namespace cvn {

std::optional<EDataKind> dataKindOf(const std::string& path) {
  const std::string::size_type dot = path.rfind('.');
  const std::string::size_type slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "maps.v2/readme" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return std::nullopt;
  std::string extension = path.substr(dot + 1);
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "b3d")
    return EDataKind::B3DMesh;
  if (extension == "png")
    return EDataKind::PngImage;
  if (extension == "jpg" || extension == "jpeg")
    return EDataKind::JpegImage;
  if (extension == "bmp")
    return EDataKind::BmpImage;
  if (extension == "xml")
    return EDataKind::Xml;
  if (extension == "glsl" || extension == "vert" || extension == "frag")
    return EDataKind::ShaderText;
  if (extension == "lua")
    return EDataKind::LuaScript;
  return std::nullopt;
}

SDataCheck checkData(EDataKind kind, const std::uint8_t* data, std::size_t size) {
  switch (kind) {
  case EDataKind::B3DMesh:
    return checkB3D(data, size);
  case EDataKind::PngImage:
    return checkPng(data, size);
  case EDataKind::JpegImage:
    return checkJpeg(data, size);
  case EDataKind::BmpImage:
    return checkBmp(data, size);
  case EDataKind::Xml:
    return checkXml(data, size);
  case EDataKind::BitmapFont:
    return checkBitmapFont(data, size);
  case EDataKind::ShaderText:
    return checkShaderText(data, size);
  case EDataKind::LuaScript:
    return checkLuaScript(data, size);
  }
  // Reached by a kind without a case above; the non-empty problem makes such a file refused
  // instead of passed unchecked.
  return SDataCheck{"no check for this kind of file", {}};
}

} // namespace cvn
