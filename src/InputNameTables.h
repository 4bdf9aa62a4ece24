#ifndef IVROMEL_INPUTNAMETABLES_H
#define IVROMEL_INPUTNAMETABLES_H

// The name tables themselves, for the few files that walk them; the lookups in
// InputNames.h serve everyone else.

#include "events/EInputType.h"
#include "InputNames.h"

#include <boost/bimap.hpp>
#include <boost/bimap/set_of.hpp>

#include <string>

typedef boost::bimap<boost::bimaps::set_of<irr::EKEY_CODE>, boost::bimaps::set_of<std::wstring>> TKeyNameTable;
typedef boost::bimap<boost::bimaps::set_of<EInputType>, boost::bimaps::set_of<std::wstring>> TInputTypeNameTable;
typedef boost::bimap<boost::bimaps::set_of<irr::video::E_DRIVER_TYPE>, boost::bimaps::set_of<std::wstring>>
    TDriverNameTable;

//! Key codes and their lower-case names. Empty until fillKeyNames.
extern TKeyNameTable keyNames;
//! Input kinds and their display names. Empty until fillInputTypeNames.
extern TInputTypeNameTable inputTypeNames;
//! Supported video drivers and their display names, one pair per registerDriverName.
extern TDriverNameTable driverNames;

#endif
