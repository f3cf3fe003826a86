; Hooks the DOS idle interrupt (28h) with a handler that reads a key
; through INT 21h 01h, then waits for a line: while DOS waits it calls the
; handler, whose own wait calls it again, without end.
        bits 16
        org 100h
        mov dx, handler
        mov ax, 2528h
        int 21h
        mov dx, line
        mov ah, 0Ah
        int 21h
        mov ax, 4C00h
        int 21h
handler:
        mov ah, 01h
        int 21h
        iret
line:   db 20, 0
        times 21 db 0
