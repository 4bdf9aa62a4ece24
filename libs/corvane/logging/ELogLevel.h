#ifndef IVROMEL_CORVANE_LOGGING_ELOGLEVEL_H
#define IVROMEL_CORVANE_LOGGING_ELOGLEVEL_H

namespace cvn {

//! Record levels. None silences levels 0 to 3 when used as the threshold;
//! Continue appends to the record being built. Any other int may reach a sink
//! as a level (it is written "Invalid log level"), hence the fixed type.
enum ELogLevel : int { Debug = 0, Notice = 1, Warning = 2, Error = 3, None = 4, Continue = 5 };

} // namespace cvn

#endif
