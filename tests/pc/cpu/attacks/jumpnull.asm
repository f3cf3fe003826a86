; Jumps to 0000:0000, into the interrupt vectors.
        bits 16
        org 100h
        jmp 0:0
