FillPattern 1.00
FillType Hatch
Outline 25400
Row 1 12700 0 50800
Row 2 0 45 60000
Row 3 19050 135 70000
