// Doubles an int, in one line with uneven spacing.
int  Twice(int x){return x*2;}
