; A full-screen program in the manner of an editor: it sets text mode 3,
; writes a line with a word straight into video memory, puts the cursor
; just after the word through the CRT controller, and polls INT 16h for a
; key, echoing keys by teletype until Enter.
        org 100h
        mov ax, 0003h
        int 10h
        mov ax, 0B800h
        mov es, ax
        xor di, di
        mov si, line
        mov ah, 07h
.put:   lodsb
        or al, al
        jz .cursor
        stosw
        jmp .put
.cursor:
        mov dx, 3D4h
        mov al, 0Eh
        out dx, al
        inc dx
        xor al, al
        out dx, al
        dec dx
        mov al, 0Fh
        out dx, al
        inc dx
        mov al, line.word_end - line
        out dx, al
.poll:  mov ah, 01h
        int 16h
        jz .poll
        xor ah, ah
        int 16h
        cmp al, 13
        je .done
        mov ah, 0Eh
        xor bx, bx
        int 10h
        jmp .poll
.done:  mov ax, 4C00h
        int 21h
line    db "Real program: ERFLAG"
.word_end:
        db " - press the hot key", 0
