#ifndef IVROMEL_INPUTNAMES_H
#define IVROMEL_INPUTNAMES_H

#include <EDriverTypes.h>
#include <Keycodes.h>

#include <string>
#include <vector>

//! See events/EInputType.h.
enum EInputType : int;

//! Fills the key-name table: key codes and their lower-case names ("left", "z", "f10").
//! A second call changes nothing. Must run before the first binding is built from a key
//! name (the default SEngineConfig does).
void fillKeyNames();
//! Fills the input-kind-name table: input kinds and their display names.
void fillInputTypeNames();

//! Registers a name for a driver type if the 3D library supports that driver.
//! Returns whether the driver is supported; a pair whose type or name is taken is silently ignored.
bool registerDriverName(const std::wstring& name, irr::video::E_DRIVER_TYPE type);

//! Whether name is a registered driver name; logs an Error otherwise.
bool keyCodeToString(const std::wstring& name);

//! Replaces out with every registered driver name, in code-unit order.
void getDriverNames(std::vector<std::wstring>& out);

//! The name of a key, or null when the key-name table has none.
const std::wstring* findKeyName(irr::EKEY_CODE code);
//! The key of a name: false, leaving code alone, when the key-name table has none.
bool findKeyCode(const std::wstring& name, irr::EKEY_CODE& code);
//! The display name of an input kind, or null when the input-kind-name table has none.
const std::wstring* findInputTypeName(EInputType type);
//! The name registered for a driver, or null.
const std::wstring* findDriverName(irr::video::E_DRIVER_TYPE type);
//! The driver registered under a name: false, leaving type alone, when there is none.
bool findDriverType(const std::wstring& name, irr::video::E_DRIVER_TYPE& type);

#endif
