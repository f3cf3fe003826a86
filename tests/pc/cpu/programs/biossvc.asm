; BIOS services a DOS program asks for, written to standard output as
; hexadecimal: INT 15h 88h (extended memory) and C0h (the configuration
; table), INT 10h 13h (a string with one attribute, then with its own, read
; back from video memory with the cursor) and INT 16h 05h (keys stored until
; the buffer is full, then read back).
        org 100h
        ; INT 15h 88h: AX and the carry
        mov dx, memory
        call text
        stc
        mov ax, 8800h
        int 15h
        call carryAndAx
        call newline
        ; INT 15h C0h: the carry, AH, then the table's length and model
        mov dx, config
        call text
        stc
        mov ax, 0C000h
        int 15h
        call carryAndAx
        mov ax, [es:bx]
        call writeWord
        mov al, [es:bx + 2]
        call writeByte
        call newline
        ; INT 10h 13h: "Hi" at row 10, column 5 in 1Eh, the cursor moved;
        ; then "ok" with attributes 4Fh and 2Ah at row 11, the cursor kept.
        ; The cursor starts at row 20 each time, away from this output.
        mov dx, string
        call text
        push ds
        pop es
        mov ax, 1301h
        mov bx, 001Eh
        mov dx, 0A05h
        mov bp, hi
        call writeString
        mov [cursors], dx
        mov ax, 1302h
        mov bx, 0000h
        mov dx, 0B05h
        mov bp, ok
        call writeString
        mov [cursors + 2], dx
        mov ax, [cursors]
        call writeWord
        mov ax, [cursors + 2]
        call writeWord
        mov ax, 0B800h
        mov es, ax
        mov si, (10 * 80 + 5) * 2
        call cells
        mov si, (11 * 80 + 5) * 2
        call cells
        call newline
        ; INT 16h 05h: 16 keys offered, AL for each, then the keys read back
        mov dx, keys
        call text
        mov cx, 1E61h
.store: push cx
        mov ah, 05h
        int 16h
        call writeByte
        pop cx
        inc cx
        cmp cx, 1E61h + 16
        jne .store
.read:  mov ah, 01h
        int 16h
        jz .empty
        mov ah, 00h
        int 16h
        call writeWord
        jmp .read
.empty: call newline
        mov ax, 4C00h
        int 21h

; INT 10h 13h with AX, BX, DX and ES:BP, two characters, from the cursor at
; row 20, column 0; returns the cursor after it in DX.
writeString:
        push dx
        push bx
        push ax
        mov ah, 02h
        mov bh, 0
        mov dx, 1400h
        int 10h
        pop ax
        pop bx
        pop dx
        mov cx, 2
        int 10h
        mov ah, 03h
        mov bh, 0
        int 10h
        ret

; Writes the carry as 0 or 1, then AX.
carryAndAx:
        push ax
        mov al, 0
        adc al, 0
        call writeByte
        pop ax
        ; falls through

; Writes AX as four hexadecimal digits and a blank.
writeWord: push ax
        mov al, ah
        call digits
        pop ax
        ; falls through

; Writes AL as two hexadecimal digits and a blank.
writeByte: call digits
        mov dx, blank
        mov cx, 1
        jmp write

; Writes the two cells at ES:SI as words.
cells:  mov ax, [es:si]
        call writeWord
        mov ax, [es:si + 2]
        jmp writeWord

; Writes AL as two hexadecimal digits.
digits: push bx
        mov bx, hexDigits
        mov ah, al
        shr al, 4
        xlat
        mov [hex], al
        mov al, ah
        and al, 0Fh
        xlat
        mov [hex + 1], al
        pop bx
        mov dx, hex
        mov cx, 2
        jmp write

newline:
        mov dx, crlf
        ; falls through

; Writes the $-ended text at DX.
text:   mov si, dx
        xor cx, cx
.count: cmp byte [si], '$'
        je write
        inc si
        inc cx
        jmp .count

; Writes CX bytes at DX to standard output, keeping BX and ES.
write:  push bx
        push es
        mov ah, 40h
        mov bx, 1
        int 21h
        pop es
        pop bx
        ret

hexDigits db "0123456789ABCDEF"
hex     db "00"
blank   db " "
crlf    db 13, 10, "$"
memory  db "15h 88h: $"
config  db "15h C0h: $"
string  db "10h 13h: $"
keys    db "16h 05h: $"
hi      db "Hi"
ok      db "o", 4Fh, "k", 2Ah
cursors dw 0, 0
