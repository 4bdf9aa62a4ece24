#ifndef IVROMEL_INPUTNAMES_H
#define IVROMEL_INPUTNAMES_H

#include <boost/bimap.hpp>
#include <boost/bimap/set_of.hpp>
#include <irrlicht.h>

#include <string>
#include <vector>

//! The kinds of physical input a binding can describe.
enum EInputType { Unknown = 0, Key = 1, JoyButton = 2, JoyAxis = 3, JoyPov = 4, MouseWheel = 5, MouseButton = 6 };

typedef boost::bimap<boost::bimaps::set_of<irr::EKEY_CODE>, boost::bimaps::set_of<std::wstring>> TKeyNameTable;
typedef boost::bimap<boost::bimaps::set_of<EInputType>, boost::bimaps::set_of<std::wstring>> TInputTypeNameTable;
typedef boost::bimap<boost::bimaps::set_of<irr::video::E_DRIVER_TYPE>, boost::bimaps::set_of<std::wstring>>
    TDriverNameTable;

//! Key codes and their lower-case names ("left", "z", "f10"). Empty until fillKeyNames.
extern TKeyNameTable keyNames;
//! Input kinds and their display names. Empty until fillInputTypeNames.
extern TInputTypeNameTable inputTypeNames;
//! Supported video drivers and their display names, one pair per registerDriverName.
extern TDriverNameTable driverNames;

//! Fills the key-name table; a second call changes nothing.
//! Must run before the first binding is built from a key name (the default SEngineConfig does).
void fillKeyNames();
//! Fills the input-kind-name table.
void fillInputTypeNames();

//! Registers a name for a driver type if the 3D library supports that driver.
//! Returns whether the driver is supported; a pair whose type or name is taken is silently ignored.
bool registerDriverName(const std::wstring& name, irr::video::E_DRIVER_TYPE type);

//! Whether name is a registered driver name; logs an Error otherwise.
bool keyCodeToString(const std::wstring& name);

//! Replaces out with every registered driver name, in code-unit order.
void getDriverNames(std::vector<std::wstring>& out);

#endif
