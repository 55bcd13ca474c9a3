FillPattern 0.99
FillType Dcode
Outline 1
*CAP
