object Floor: TFloor
  BorderStyle = bsNone
  WindowState = wsMaximized
  FormStyle = fsStayOnTop
  Caption = 'Tavik floor'
  Color = clBlack
  Cursor = -1
  KeyPreview = True
  OnKeyDown = FormKeyDown
  object TimerTick: TTimer
    Interval = 20
    OnTimer = TimerTickTimer
  end
end
