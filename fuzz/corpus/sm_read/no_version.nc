no version here
X1Y1T1
