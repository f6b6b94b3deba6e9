#pragma once
// Enumerations that several controls share, with the class library's names,
// so that layouts can name their values ("BorderStyle = bsSingle").
#include <QObject>

namespace GuiTypes {
Q_NAMESPACE

// Border of a form; controls with a border use the first two values.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
Q_ENUM_NS(TFormBorderStyle)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
Q_ENUM_NS(TEditCharCase)

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
Q_ENUM_NS(TCheckBoxState)

enum TLeftRight { taLeft = 0, taRight = 1 };
Q_ENUM_NS(TLeftRight)

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
Q_ENUM_NS(TStaticBorderStyle)

} // namespace GuiTypes

using GuiTypes::TAlignment;
using GuiTypes::TBevelCut;
using GuiTypes::TCheckBoxState;
using GuiTypes::TEditCharCase;
using GuiTypes::TFormBorderStyle;
using GuiTypes::TLeftRight;
using GuiTypes::TScrollStyle;
using GuiTypes::TTextLayout;
using TBorderStyle = GuiTypes::TFormBorderStyle;
using enum GuiTypes::TFormBorderStyle;
using enum GuiTypes::TAlignment;
using enum GuiTypes::TTextLayout;
using enum GuiTypes::TBevelCut;
using enum GuiTypes::TScrollStyle;
using enum GuiTypes::TEditCharCase;
using enum GuiTypes::TCheckBoxState;
using enum GuiTypes::TLeftRight;
using GuiTypes::TStaticBorderStyle;
using enum GuiTypes::TStaticBorderStyle;
