/*
 * Declares one parameter class per kind for a delay line's filter, distortion and shelf stages.
 * Each class adds only a constructor that binds its trait row, and the two type kinds expose Names
 * arrays sized to their choice counts.
 */
#pragma once

#include "dsp/param_mixins.h"
#include "dsp/tabled_param.h"

// The parameter kinds owned by a delay line's filter, distortion and shelf stages.

using DlyParam = TabledParam<ParamDlyMixin>;

class ParamDlyFiltType : public DlyParam {
public:
    static const char* const Names[4];
    ParamDlyFiltType();
};

class ParamDlyFiltCutoff : public DlyParam {
public:
    ParamDlyFiltCutoff();
};

class ParamDlyFiltReso : public DlyParam {
public:
    ParamDlyFiltReso();
};

class ParamDlyFiltQ : public DlyParam {
public:
    ParamDlyFiltQ();
};

class ParamDlyDistType : public DlyParam {
public:
    static const char* const Names[2];
    ParamDlyDistType();
};

class ParamDlyDistLvl : public DlyParam {
public:
    ParamDlyDistLvl();
};

class ParamDlyHsCutoff : public DlyParam {
public:
    ParamDlyHsCutoff();
};

class ParamDlyHsLvl : public DlyParam {
public:
    ParamDlyHsLvl();
};
