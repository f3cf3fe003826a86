; Straight to video memory at B800h, then the cursor set through the CRT
; controller's registers 0Eh/0Fh (row 5, column 10); ends with RET to the
; INT 20h at PSP:0000.
        org 100h
        mov ax, 0B800h
        mov es, ax
        mov di, (2 * 80 + 3) * 2
        mov si, text
        mov ah, 1Eh
.next:  lodsb
        or al, al
        jz .done
        stosw
        jmp .next
.done:  mov dx, 3D4h
        mov bx, 4 * 80 + 9      ; row 5, column 10, 1-based
        mov al, 0Eh
        out dx, al
        inc dx
        mov al, bh
        out dx, al
        dec dx
        mov al, 0Fh
        out dx, al
        inc dx
        mov al, bl
        out dx, al
        ret
text    db "Direct", 0
