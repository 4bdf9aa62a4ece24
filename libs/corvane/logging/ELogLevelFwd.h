#ifndef IVROMEL_CORVANE_LOGGING_ELOGLEVELFWD_H
#define IVROMEL_CORVANE_LOGGING_ELOGLEVELFWD_H

namespace cvn {

//! The record levels, without their values: include ELogLevel.h to name one.
enum ELogLevel : int;

} // namespace cvn

#endif
