object Main: TMain
  Left = 413
  Top = 128
  BorderStyle = bsDialog
  Caption = 'Tavik v1.0 Dasko Morvel'
  ClientHeight = 53
  ClientWidth = 227
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  KeyPreview = True
  OldCreateOrder = False
  Position = poScreenCenter
  OnActivate = FormActivate
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  OnMouseDown = FormMouseDown
  OnMouseMove = FormMouseMove
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 0
    Top = 19
    Width = 227
    Height = 34
    Align = alBottom
    Alignment = taCenter
    AutoSize = False
    Caption = 'Pařič obrazovky TAVIK v1.0'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object TimerStart: TTimer
    Interval = 100
    OnTimer = TimerStartTimer
  end
  object TimerMaluj: TTimer
    Enabled = False
    Interval = 50
    OnTimer = TimerMalujTimer
  end
end
