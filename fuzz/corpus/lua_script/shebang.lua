#!/usr/bin/lua
print("ok")
