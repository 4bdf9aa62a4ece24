#ifndef IVROMEL_CORVANE_VIDEO_IMAGEFILES_H
#define IVROMEL_CORVANE_VIDEO_IMAGEFILES_H

#include <IVideoDriver.h>

#include <string>

namespace cvn {

//! The highest N of the files stem + N + extension ("screenshot12.jpg") in
//! the folder of stem (the working directory when stem has none); 0 for none.
unsigned highestNumberedFile(const std::string& stem, const std::string& extension);

enum class EWriteResult { Written, Exists, Failed };

//! Writes image as a new file, in the format of path's extension: an existing
//! file is never replaced (Exists). On Failed, problem says why ("Permission
//! denied", ...).
EWriteResult writeNewImageFile(irr::video::IVideoDriver* driver, irr::video::IImage* image, const std::string& path,
                               std::string& problem);

} // namespace cvn

#endif
