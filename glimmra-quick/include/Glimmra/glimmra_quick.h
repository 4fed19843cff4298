#pragma once

/// @file glimmra_quick.h
/// The QML module Glimmra linked into a program: glimmra::registerQmlTypes().

namespace glimmra {

/// Registers the QML module Glimmra, version 1.0, with its type LedMatrix, for a program
/// that links the static library GlimmraQuick::Static (CMake package GlimmraQuick)
/// rather than loading the module's plugin from the QML import path. Call it before the
/// first engine loads a file that imports Glimmra; a second call does nothing.
void registerQmlTypes();

} // namespace glimmra
