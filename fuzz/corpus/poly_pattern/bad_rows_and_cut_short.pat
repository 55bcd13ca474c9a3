FillPattern 1.00
FillType Dcode
Outline 12700
Row 1 10 0 1
Row 4 10 0 1
Row -2 9 9 9
APTABLE
