; Sets DOS's date and time, reads them back and prints them as
; YYYY-MM-DD D HH:MM:SS through INT 21h 02h.
        org 100h
        mov cx, 1999
        mov dx, 0C1Fh           ; 31 December
        mov ah, 2Bh
        int 21h
        mov cx, 1737h           ; 23:55
        mov dx, 0900h           ; 9 s
        mov ah, 2Dh
        int 21h
        mov ah, 2Ah
        int 21h
        push dx
        push ax
        mov ax, cx
        call dec4
        mov dl, '-'
        call putc
        pop ax
        pop dx
        push ax
        push dx
        mov al, dh
        call dec2
        mov dl, '-'
        call putc
        pop dx
        mov al, dl
        call dec2
        mov dl, ' '
        call putc
        pop ax
        add al, '0'
        mov dl, al
        call putc
        mov dl, ' '
        call putc
        mov ah, 2Ch
        int 21h
        push dx
        mov al, ch
        call dec2
        mov dl, ':'
        call putc
        mov al, cl
        call dec2
        mov dl, ':'
        call putc
        pop dx
        mov al, dh
        call dec2
        mov ax, 4C00h
        int 21h

putc:   push ax
        mov ah, 02h
        int 21h
        pop ax
        ret
dec2:   aam                     ; AH tens, AL units
        push ax
        mov dl, ah
        add dl, '0'
        call putc
        pop ax
        mov dl, al
        add dl, '0'
        jmp putc
dec4:   mov bl, 100
        div bl                  ; AL century, AH year
        push ax
        call dec2
        pop ax
        mov al, ah
        jmp dec2
