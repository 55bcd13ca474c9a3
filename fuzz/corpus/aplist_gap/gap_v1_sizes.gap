! version 1 list
GAPFile Version 1.0
D11 ROUND 10 0.5 20 0.508
D12 DONUT 30 0.762 0 0
D13 rectangle 20 0.508 40 1.016 0 0 0 D0 0 0 0 D0
D14 ---------- 1 1 1 1
G ignored line
